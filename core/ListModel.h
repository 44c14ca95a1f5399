#pragma once
// The lists' model. Each kind of list declares its columns once, in one
// table (caption, stored column, width rule, print width, sort kind), which
// its query, its page, its print and its model all read. The model keeps
// the rows of one query as read, keyed by each record's number, and turns a
// cell into text only when it is shown; a change elsewhere updates, inserts
// and removes rows by key, so a view keeps its current row, selection, sort
// and scroll. The sort proxy orders a column as its kind says.
#include "core/ListSorting.h"
#include "platform/Database.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QSortFilterProxyModel>
#include <QStringList>
#include <QVector>
#include <optional>
#include <span>
#include <vector>

// One column of a kind of list.
struct ListColumn
{
    const char16_t *caption; // the header's title
    const char16_t *stored;  // the query column it shows
    double widthDivisor;     // its width is the list's width / divisor; 0: `pixels`
    int pixels;              // its width when it has no divisor
    int printWidth;          // its width on paper (0.1 mm)
    SortKind sort;
};
using ListColumns = std::span<const ListColumn>;

// "a, b, c": the stored columns of `columns`, for a SELECT.
QString SelectList(ListColumns columns);
// The widths the columns take in a list whose viewport is `width` pixels
// wide: the width / divisor, whole pixels, or the fixed width.
QVector<int> ColumnWidths(ListColumns columns, int width);
// The columns' widths on paper, in order.
QVector<int> PrintWidths(ListColumns columns);

// The rows of one query as read: its column names and records; `ok` is
// false when the query failed.
struct ListRows
{
    bool ok = false;
    QStringList names;
    QVector<QVariantList> rows;
};
// Shares the records of `set`; nothing is copied.
ListRows ListRowsFrom(const RecordSet &set);

class RecordListModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    // `keyName`: the query column that holds each row's number (it need
    // not be one of the shown columns).
    RecordListModel(ListColumns columns, QString keyName, QObject *parent = nullptr);

    ListColumns Columns() const { return m_columns; }

    // Shows `rows` in place of what the model held (another class, a new
    // search): views start afresh.
    void Reset(ListRows rows);
    // Follows changed data: rows whose number is gone are removed, new ones
    // inserted, changed ones updated and the rows put in the order of
    // `rows`, each with the model's signals, so a view keeps its current
    // row, selection and sort. A failed read (ok false) changes nothing
    // but ReadOk().
    void Update(ListRows rows);
    // Follows the change of the records numbered `keys` alone, in a list
    // whose rows are in the Chinese order of field `orderField` and then by
    // number (the order of the list's query): `fresh` holds those of them
    // the query still finds. Their rows are updated, moved to their place,
    // inserted or removed, each with the model's signals; every other row
    // stays as it is. False, with nothing changed, when the rows cannot be
    // followed this way (the last read failed, other columns, a failed
    // read): the caller reads the whole query then.
    bool UpdateKeys(const QVector<qint64> &keys, const ListRows &fresh, const QString &orderField);
    // False when the last read failed.
    bool ReadOk() const { return m_ok; }

    // The number of row `row`, its row by number (-1 when none).
    qint64 Key(int row) const;
    int RowOf(qint64 key) const;
    // Cell `column` (an index into Columns()) of row `row`: as read, and as
    // shown.
    QVariant Value(int row, int column) const;
    QString Text(int row, int column) const;
    // Field `name` of the query (shown or not) of row `row`.
    QVariant Field(int row, const QString &name) const;
    // Rows whose field `name` of the query reads `text`.
    int CountOf(const QString &name, const QString &text) const;
    // A header title other than the declared one (a mode's caption).
    void SetCaption(int column, const QString &caption);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    void TakeNames(const QStringList &names);
    qint64 KeyOf(const QVariantList &row) const;
    void BuildIndex() const;

    ListColumns m_columns;
    QString m_keyName;
    QStringList m_captions;
    bool m_ok = true;
    QStringList m_names;
    QVector<int> m_positions; // per column, its position in a row (-1: not read)
    int m_keyPosition = -1;
    QVector<QVariantList> m_rows;
    mutable QHash<qint64, int> m_index; // number -> row, built when asked
    mutable bool m_indexed = false;
};

// Orders a column by its kind: texts in Chinese (pinyin) order, numbers and
// dates by value. Rows that compare equal keep the model's order ascending
// and the reverse descending, so a descending sort is the ascending one
// turned round. Without a sort column the rows show in the model's order.
//
// Each row's key is made once and kept for the sort column until that row
// changes: a changed row's key is made again, rows added or removed take or
// leave their place, and a new fill or another order of the model drops
// every key. A sort asked for orders the keys once and gives the proxy each
// row's place to compare.
class ListSortProxy : public QSortFilterProxyModel
{
    Q_OBJECT
public:
    explicit ListSortProxy(RecordListModel *model, QObject *parent = nullptr);

    // Makes every row's key and orders them once, then lets the proxy put
    // its rows in that order.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

protected:
    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override;

private:
    const SortKey &KeyOf(int row, int column) const;
    int CompareRows(int left, int right, int column) const;
    void DropKeys();
    void OnRowsInserted(int first, int last);
    void OnRowsRemoved(int first, int last);
    void OnDataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight);

    RecordListModel *m_model;
    mutable int m_keyColumn = -1;                       // the column m_keys were made for
    mutable std::vector<std::optional<SortKey>> m_keys; // by model row; empty: not made yet
    // By model row, its place in the ascending order of m_keyColumn, rows
    // that compare equal in the model's order; empty once a row changed.
    mutable std::vector<int> m_ranks;
};
