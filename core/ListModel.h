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

#include <QAbstractProxyModel>
#include <QAbstractTableModel>
#include <QHash>
#include <QPersistentModelIndex>
#include <QStringList>
#include <QVector>
#include <functional>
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
// " AND `keyColumn` IN (?, ...)" with `only` appended to `values`, for a
// list's query that reads just the rows of a few records; nothing when
// `only` is empty.
QString OnlyKeys(const QString &keyColumn, const QVector<qint64> &only, SqlValues *values);
// The widths the columns take in a list whose viewport is `width` pixels
// wide: the width / divisor, whole pixels, or the fixed width.
QVector<int> ColumnWidths(ListColumns columns, int width);
// The columns' widths on paper, in order.
QVector<int> PrintWidths(ListColumns columns);

// The text a cell holds, read in place (nullptr when the cell holds no
// text): a pass over many cells copies none of them.
inline const QString *TextIn(const QVariant &cell)
{
    return cell.metaType() == QMetaType::fromType<QString>() ? static_cast<const QString *>(cell.constData())
                                                             : nullptr;
}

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
    // The cell itself, as read (nullptr when the row or column has none),
    // for a pass over many cells that copies none of them.
    const QVariant *Cell(int row, int column) const;
    // Field `name` of the query (shown or not) of row `row`.
    QVariant Field(int row, const QString &name) const;
    // Rows whose field `name` of the query reads `text`. The first count
    // reads every row; the count is then kept as rows change, so a count
    // after a change of a few rows costs those rows (a list of every child
    // counts its boys after each save elsewhere).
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
    // True when `row` counts towards the kept count (CountOf).
    bool Counted(const QVariantList &row) const;
    // Row `row` joins (+1) or leaves (-1) the rows the kept count counts.
    void Recount(const QVariantList &row, int change);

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
    // The kept count of CountOf: the rows whose field at `position` reads
    // `text`; position -1 when none is kept.
    struct KeptCount
    {
        int position = -1;
        QString text;
        int rows = 0;
    };
    mutable KeptCount m_count;
};

// Orders a column by its kind: texts in Chinese (pinyin) order, numbers and
// dates by value. Rows that compare equal keep the model's order ascending
// and the reverse descending, so a descending sort is the ascending one
// turned round. Without a sort column the rows show in the model's order.
//
// The proxy keeps its rows' order itself, as a list of model rows: a sort
// orders each row's key once and applies the order as one change of the
// layout; a row that changes, arrives or leaves is put in its place (or
// taken out) alone, and the rows between keep theirs. Unsorted, it passes
// the model's rows and changes through as they are.
//
// Each row's key is made once and kept for the sort column until that row
// changes: a changed row's key is made again, rows added, removed or moved
// take their keys along, and a new fill or another order of the model drops
// every key.
class ListSortProxy : public QAbstractProxyModel
{
    Q_OBJECT
public:
    explicit ListSortProxy(RecordListModel *model, QObject *parent = nullptr);

    // Orders the rows by `column` (-1: the model's order).
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;
    int sortColumn() const { return m_column; }
    Qt::SortOrder sortOrder() const { return m_order; }

    QModelIndex mapToSource(const QModelIndex &proxyIndex) const override;
    QModelIndex mapFromSource(const QModelIndex &sourceIndex) const override;
    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    QModelIndex sibling(int row, int column, const QModelIndex &index) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    bool hasChildren(const QModelIndex &parent = {}) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    bool Sorted() const { return m_column >= 0; }
    int ToSource(int row) const { return Sorted() ? m_toSource[std::size_t(row)] : row; }
    int FromSource(int row) const { return Sorted() ? m_fromSource[std::size_t(row)] : row; }
    // The model row's key for the sort column, made when missing.
    const SortKey &KeyOf(int row) const;
    // True when model row `a` comes before model row `b` in the ascending
    // order of the sort column (ties by the model's order).
    bool Before(int a, int b) const;
    // True when model row `a` is shown above model row `b`.
    bool Above(int a, int b) const { return m_order == Qt::AscendingOrder ? Before(a, b) : Before(b, a); }
    // Every model row in the order of the sort column.
    std::vector<int> SortedRows() const;
    // The place among the rows shown (model row `row` itself left out,
    // when shown) where `row` belongs.
    int PlaceOf(int row) const;
    void RebuildFromSource();
    // Runs `change`, which puts the rows shown in another order, as one
    // change of the layout: the persistent indexes follow their rows.
    void Relayout(const std::function<void()> &change);
    // Puts model row `row`, shown, in its place again (a move of one row).
    void Reposition(int row);
    // Puts the model rows `rows` (shown; their keys may have changed) in
    // their places: one row by a move, more by one change of the layout.
    void PlaceRows(std::vector<int> rows);

    void OnAboutToBeReset();
    void OnReset();
    void OnLayoutAboutToBeChanged();
    void OnLayoutChanged();
    void OnRowsAboutToBeInserted(int first, int last);
    void OnRowsInserted(int first, int last);
    void OnRowsAboutToBeRemoved(int first, int last);
    void OnRowsRemoved(int first, int last);
    void OnRowsAboutToBeMoved(int first, int last, int destination);
    void OnRowsMoved(int first, int last, int destination);
    void OnDataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight, const QList<int> &roles);

    RecordListModel *m_model;
    int m_column = -1;
    Qt::SortOrder m_order = Qt::AscendingOrder;
    // Sorted: the model row of each row shown, and the shown row of each
    // model row (-1: being removed). Empty while unsorted.
    std::vector<int> m_toSource;
    std::vector<int> m_fromSource;
    // By model row, its key for the sort column; empty: not made yet.
    mutable std::vector<std::optional<SortKey>> m_keys;
    // A change of the model's layout: the persistent indexes and the model
    // rows they stood for.
    QModelIndexList m_layoutIndexes;
    QList<QPersistentModelIndex> m_layoutSources;
};
