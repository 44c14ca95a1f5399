#pragma once
// The view of a RecordListModel: a QTreeView over the model's sort proxy.
// It keeps its own sort (a header click sorts by that column ascending, a
// second click turns it round), lays its columns out by the list's column
// table whenever its width changes, and reads what it shows for a print.
#include "core/DataEvents.h"
#include "core/ListModel.h"
#include "core/PrintTables.h"

#include <QTreeView>
#include <functional>
#include <optional>

// What the count label of a list shows when the list could not be read: the
// list stays empty and no count is made up (the damaged file itself is named
// once by the program's damage notice).
QString ListReadFailedText();
// The box with the same text (stop icon, title "错误") for a read the user
// started that failed where no list label can say it.
void ShowReadFailed(QWidget *parent = nullptr);

// The header of a list: none (a name list), the column titles, or titles
// that sort the list when clicked.
enum class ListHeader { Hidden, Titles, Sorting };

class ListView : public QTreeView
{
    Q_OBJECT
public:
    // A list named `name` over `model` (the view owns its proxy, not the
    // model).
    ListView(QWidget *parent, const QString &name, RecordListModel *model, ListHeader header = ListHeader::Sorting);

    RecordListModel *Model() const { return m_model; }
    ListSortProxy *Proxy() const { return m_proxy; }

    // The model row of the current index; -1 when there is none.
    int CurrentRow() const;
    // The number of the current row, and the text of its cell `column`.
    std::optional<qint64> CurrentKey() const;
    QString CurrentText(int column) const;
    // The model row shown at place `shown` (from 0), -1 past the end.
    int RowAt(int shown) const;
    // Makes the row of `key` current and scrolls to it, without
    // CurrentChanged; false, with no row current, when the list has no such
    // row.
    bool SelectKey(qint64 key);
    // Makes the first shown row current (none on an empty list), without
    // CurrentChanged.
    void SelectFirstRow();

    // Follows changed data (RecordListModel::Update) without
    // CurrentChanged: the current row stays, or its neighbour takes its
    // place when it went; after a change that asked for it
    // (ChangeThenFirstRow) the first shown row is made current instead.
    void Follow(ListRows rows);
    // The next Follow makes the first shown row current; `asked` false
    // withdraws a request no change notice will answer. A fill afresh
    // (the model reset) drops the request too.
    void AskFirstRowAfterChange(bool asked);
    // Follows the change of the records `keys` alone
    // (RecordListModel::UpdateKeys), the same way; false, with nothing
    // changed, when the whole query must be read and followed instead.
    bool FollowKeys(const QVector<qint64> &keys, const ListRows &rows, const QString &orderField);

    // The rows in the model's order again, the sort mark on `markColumn`
    // ascending (-1: no mark): how a list looks after a fill by its user.
    void ResetSort(int markColumn);
    // The sort mark: its column (-1 none) and order.
    int SortColumn() const;
    Qt::SortOrder SortOrder() const;

    // What the list shows, in its order, with the columns' print widths.
    ReportListRows Shown() const;

    // Lays the columns that have a divisor out for the viewport's width
    // (the width / divisor); runs whenever the viewport changes size.
    void LayOutColumns();

signals:
    // Another row became current, by the user or by a change of the rows
    // (never by SelectKey or SelectFirstRow).
    void CurrentChanged();
    // The user sorted the list by a header click.
    void Sorted(int column, Qt::SortOrder order);

protected:
    bool viewportEvent(QEvent *event) override;
    // Repaints the changed cells. Every row is one line of text as high as
    // the first (uniform row heights), so a change cannot change a row's
    // height: the tree view's measuring of the first row's every cell again
    // whenever that row changes is left out.
    void dataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight,
                     const QList<int> &roles = QList<int>()) override;

private:
    void SortByHeader(int column, Qt::SortOrder order);
    // Runs `update` (true: the rows followed) quietly, then answers a
    // first-row request; a request stays when nothing followed.
    bool FollowThen(const std::function<bool()> &update);

    RecordListModel *m_model;
    ListSortProxy *m_proxy;
    int m_laidOutFor = -1;
    bool m_quiet = false;        // no CurrentChanged while the program chooses a row
    bool m_firstRowNext = false; // the next Follow chooses the first row
};

// Follows, in `list`, the changes among `changes` of `kinds` (those that
// change the list's rows) record by record, where each names its record:
// `read(numbers)` reads the rows of those records that the list's query
// still finds, ordered as the query orders (by `orderField` in Chinese
// order, then by number), and just their rows are updated, moved, inserted
// or removed (ListView::FollowKeys). True, with nothing read, when no change
// is of `kinds`. False, with nothing changed, when one of them may touch
// any row (it names no record, or every file was replaced), when they name
// more records than are worth reading one by one, or when the rows cannot
// be followed so: the caller reads the whole query then.
bool FollowChangedRecords(ListView *list, const DataChanges &changes, std::initializer_list<DataKind> kinds,
                          const std::function<ListRows(const QVector<qint64> &numbers)> &read,
                          const QString &orderField = QStringLiteral("姓名"));

// Runs `change`, a writer that deletes or moves the record chosen in `list`
// (null: no list asks), so that `list` makes its first shown row current
// once it has followed the change, whether the change's notice reaches it
// during the writer's call or after it has returned. Hands back what
// `change` returned: false when nothing was changed, and then the list
// keeps its row.
bool ChangeThenFirstRow(ListView *list, const std::function<bool()> &change);
