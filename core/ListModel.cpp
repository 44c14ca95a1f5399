/*
 * Shows a query's rows in a list. Helpers turn a column table into a select list, a key filter
 * with its bound values, screen widths and print widths. RecordListModel holds one query's rows
 * and reads each cell through its column's stored name, matching rows by key number: Update fits a
 * full fresh result into removals, appends, one reordering and changed rows, while UpdateKeys
 * patches only named keys into rows kept ordered by one field. ListSortProxy sits on one
 * RecordListModel and answers each model signal with its own insert, remove, move or layout
 * signals. When sorted it keeps shown-to-model and model-to-shown row maps plus a lazily made sort
 * key per model row; when unsorted it forwards the model's signals with the same row numbers.
 */
#include "ListModel.h"

#include "platform/ChineseOrder.h"

#include <QScopedValueRollback>
#include <algorithm>
#include <cmath>
#include <numeric>

// Joins the stored names of the columns, in table order, with ", " to give the select list of a
// query; the names go in exactly as declared.
QString SelectList(ListColumns columns)
{
    QStringList names;
    names.reserve(qsizetype(columns.size()));
    for (const ListColumn &column : columns)
        names.append(QString::fromUtf16(column.stored));
    return names.join(QStringLiteral(", "));
}

// Returns an extra condition limiting a query to the given key numbers, with one "?" per number
// and the numbers appended to values in the same order. An empty list gives an empty string, so
// the query is left unlimited. For keys 7 and 9 on 编号 it returns " AND 编号 IN (?, ?)" and appends 7
// and 9.
QString OnlyKeys(const QString &keyColumn, const QVector<qint64> &only, SqlValues *values)
{
    if (only.isEmpty())
        return {};
    QStringList marks;
    marks.reserve(only.size());
    for (const qint64 number : only) {
        marks.append(QStringLiteral("?"));
        values->append(number);
    }
    return QStringLiteral(" AND ") + keyColumn + QStringLiteral(" IN (") + marks.join(QStringLiteral(", ")) + u')';
}

// A column with a positive divisor takes that share of the given width, rounded down; any other
// column keeps its fixed pixels. With a width of 800 and a divisor of 8 the column gets 100.
QVector<int> ColumnWidths(ListColumns columns, int width)
{
    QVector<int> widths;
    widths.reserve(qsizetype(columns.size()));
    for (const ListColumn &column : columns)
        widths.append(column.widthDivisor > 0 ? int(std::floor(width / column.widthDivisor)) : column.pixels);
    return widths;
}

QVector<int> PrintWidths(ListColumns columns)
{
    QVector<int> widths;
    widths.reserve(qsizetype(columns.size()));
    for (const ListColumn &column : columns)
        widths.append(column.printWidth);
    return widths;
}

// Packs the set's validity, column names and rows into the form that Reset and Update take.
ListRows ListRowsFrom(const RecordSet &set)
{
    return {set.IsValid(), set.ColumnNames(), set.Rows()};
}

// The captions start from the column table and can be replaced later by SetCaption. Every column
// position stays -1, so Cell finds nothing, until the first result names are taken.
RecordListModel::RecordListModel(ListColumns columns, QString keyName, QObject *parent)
    : QAbstractTableModel(parent), m_columns(columns), m_keyName(std::move(keyName))
{
    for (const ListColumn &column : m_columns)
        m_captions.append(QString::fromUtf16(column.caption));
    m_positions.fill(-1, qsizetype(m_columns.size()));
}

// Maps each table column and the key to its position in the query result by stored name, with -1
// where the result lacks that name. The same names as last time skip the work, so repeated updates
// of one query cost nothing here.
void RecordListModel::TakeNames(const QStringList &names)
{
    if (names == m_names)
        return;
    m_names = names;
    for (qsizetype c = 0; c < qsizetype(m_columns.size()); ++c) {
        const QString stored = QString::fromUtf16(m_columns[c].stored);
        m_positions[c] = int(names.indexOf(stored));
    }
    m_keyPosition = int(names.indexOf(m_keyName));
}

// A row with no key column, or too short to hold it, gets key 0, so all such rows share that one
// key.
qint64 RecordListModel::KeyOf(const QVariantList &row) const
{
    return m_keyPosition >= 0 && m_keyPosition < row.size() ? row[m_keyPosition].toLongLong() : 0;
}

// The key-to-row hash is only made when asked for after a change; every step that adds, removes or
// reorders rows sets m_indexed to false. Where keys repeat, the later row wins.
void RecordListModel::BuildIndex() const
{
    if (m_indexed)
        return;
    m_index.clear();
    m_index.reserve(m_rows.size());
    for (int r = 0; r < m_rows.size(); ++r)
        m_index.insert(KeyOf(m_rows[r]), r);
    m_indexed = true;
}

// The index and the cached count are dropped, since every row number may now stand for another
// row.
void RecordListModel::Reset(ListRows rows)
{
    beginResetModel();
    m_ok = rows.ok;
    TakeNames(rows.names);
    m_rows = std::move(rows.rows);
    m_indexed = false;
    m_count.position = -1;
    endResetModel();
}

// Brings the rows in line with a fresh full result, following rows by key, so a row that stays is
// moved or changed in place rather than removed and added again. A failed result only marks the
// model as not ok and leaves the old rows shown. Traced: old keys 1, 2, 3, 4 and fresh keys 4, 1,
// 5 remove rows 1..2 (keys 2 and 3) in one step, append 5 to give 1, 4, 5, then one layout change
// gives 4, 1, 5.
void RecordListModel::Update(ListRows fresh)
{
    if (!fresh.ok) {
        m_ok = false;
        return;
    }
    m_ok = true;
    QHash<qint64, int> freshIndex;
    freshIndex.reserve(fresh.rows.size());
    // A result with other columns leaves the positions of the table columns unknown, so only a
    // full reset fits.
    if (fresh.names != m_names) {
        Reset(std::move(fresh));
        return;
    }
    for (int r = 0; r < fresh.rows.size(); ++r)
        freshIndex.insert(KeyOf(fresh.rows[r]), r);
    if (freshIndex.size() != fresh.rows.size()) { // numbers not unique: no key to follow
        Reset(std::move(fresh));
        return;
    }

    // Rows whose number is gone, a run of neighbours at a time, from the end.
    for (int r = int(m_rows.size()) - 1; r >= 0; --r) {
        if (freshIndex.contains(KeyOf(m_rows[r])))
            continue;
        const int last = r;
        while (r > 0 && !freshIndex.contains(KeyOf(m_rows[r - 1])))
            --r;
        // Removing from the end leaves the numbers of the rows still to visit unchanged.
        beginRemoveRows({}, r, last);
        m_rows.remove(r, last - r + 1);
        endRemoveRows();
    }
    m_indexed = false;

    // New numbers go to the end first, then every row to its place.
    BuildIndex();
    QVector<QVariantList> added;
    for (const QVariantList &row : std::as_const(fresh.rows)) {
        if (!m_index.contains(KeyOf(row)))
            added.append(row);
    }
    // With the old keys unique, m_rows now holds exactly the fresh keys, which the row-by-row
    // comparisons below rely on.
    if (!added.isEmpty()) {
        beginInsertRows({}, int(m_rows.size()), int(m_rows.size() + added.size() - 1));
        m_rows.append(added);
        endInsertRows();
    }

    bool sameOrder = true;
    for (int r = 0; r < m_rows.size() && sameOrder; ++r)
        sameOrder = KeyOf(m_rows[r]) == KeyOf(fresh.rows[r]);
    QVector<int> changed;
    // A changed row is recorded by its place in the fresh result, which is where it stands once
    // the fresh rows are taken over, so the dataChanged signals at the end name the right rows.
    for (int r = 0; r < m_rows.size(); ++r) {
        if (m_rows[r] != fresh.rows[freshIndex.value(KeyOf(m_rows[r]))])
            changed.append(int(freshIndex.value(KeyOf(m_rows[r]))));
    }
    // Persistent indexes of the views follow their rows' keys to the fresh places; when the order
    // is already right, the rows are swapped in without layout signals.
    if (!sameOrder) {
        emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
        const QModelIndexList from = persistentIndexList();
        QModelIndexList to;
        to.reserve(from.size());
        for (const QModelIndex &index : from)
            to.append(index.isValid() ? createIndex(freshIndex.value(KeyOf(m_rows[index.row()])), index.column())
                                      : QModelIndex());
        m_rows = std::move(fresh.rows);
        changePersistentIndexList(from, to);
        emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
    } else {
        m_rows = std::move(fresh.rows);
    }
    m_indexed = false;
    m_count.position = -1; // every row may have changed: counted afresh when asked
    const int lastColumn = int(m_columns.size()) - 1;
    for (int r : std::as_const(changed))
        emit dataChanged(index(r, 0), index(r, lastColumn));
}

// Patches only the given keys from a result that may hold just their rows, keeping the list
// ordered by orderField in Chinese order with ties broken by key; it relies on the rows already
// being in that order. It returns false and changes nothing when the result or the model is not
// ok, the result's columns differ, or the order field or key is missing.
bool RecordListModel::UpdateKeys(const QVector<qint64> &keys, const ListRows &fresh, const QString &orderField)
{
    const int orderPosition = int(m_names.indexOf(orderField));
    if (!fresh.ok || !m_ok || fresh.names != m_names || orderPosition < 0 || m_keyPosition < 0)
        return false;
    QHash<qint64, int> freshIndex;
    for (int r = 0; r < fresh.rows.size(); ++r)
        freshIndex.insert(KeyOf(fresh.rows[r]), r);
    const auto before = [&](const QVariantList &a, const QVariantList &b) {
        const int c = CompareChinese(a.value(orderPosition).toString(), b.value(orderPosition).toString());
        return c != 0 ? c < 0 : KeyOf(a) < KeyOf(b);
    };
    const int lastColumn = int(m_columns.size()) - 1;
    for (const qint64 key : keys) {
        // The index is rebuilt on each pass, because the previous key may have removed, inserted
        // or moved a row.
        BuildIndex();
        const int row = m_index.value(key, -1);
        const int at = freshIndex.value(key, -1);
        if (at < 0) {
            if (row >= 0) {
                beginRemoveRows({}, row, row);
                // The cached count, if there is one, is adjusted here rather than dropped, so
                // CountOf needs no full pass after a small patch.
                Recount(m_rows[row], -1);
                m_rows.remove(row);
                m_indexed = false;
                endRemoveRows();
            }
            continue;
        }
        const QVariantList &now = fresh.rows[at];
        // An identical row keeps its place and sends no signal.
        if (row >= 0 && m_rows[row] == now)
            continue;
        if (row >= 0)
            Recount(m_rows[row], -1);
        Recount(now, 1);
        // Its place among the other rows (the row itself left out).
        const int others = int(m_rows.size()) - (row >= 0 ? 1 : 0);
        int low = 0;
        int high = others;
        // Binary search over the other rows: a middle at or past the row's own place is read one
        // further on, which skips the row itself. With rows A, X, C, D where X (row 1) is patched,
        // middle 1 reads C at row 2.
        while (low < high) {
            const int middle = (low + high) / 2;
            const int r = row >= 0 && middle >= row ? middle + 1 : middle;
            if (before(m_rows[r], now))
                low = middle + 1;
            else
                high = middle;
        }
        // place is the row's index in the list without it, which is also its final index once it
        // has been moved there.
        const int place = low;
        if (row < 0) {
            beginInsertRows({}, place, place);
            m_rows.insert(place, now);
            m_indexed = false;
            endInsertRows();
            continue;
        }
        if (place != row) {
            // Qt's destination names the row before which the moved row lands, in the old
            // numbering, so moving down needs place + 1: row 1 going to place 3 is given as 4. The
            // content is replaced between begin and end, and a dataChanged for it follows.
            beginMoveRows({}, row, row, {}, place < row ? place : place + 1);
            m_rows.move(row, place);
            m_rows[place] = now;
            m_indexed = false;
            endMoveRows();
        } else {
            m_rows[row] = now;
        }
        emit dataChanged(index(place, 0), index(place, lastColumn));
    }
    return true;
}

qint64 RecordListModel::Key(int row) const
{
    return row >= 0 && row < m_rows.size() ? KeyOf(m_rows[row]) : 0;
}

// -1 when no row has the key.
int RecordListModel::RowOf(qint64 key) const
{
    BuildIndex();
    return m_index.value(key, -1);
}

// column is an index into the column table, not into the query result; it goes through the
// positions taken from the result's names, and a column the result lacks gives nullptr.
const QVariant *RecordListModel::Cell(int row, int column) const
{
    if (row < 0 || row >= m_rows.size() || column < 0 || column >= m_positions.size())
        return nullptr;
    const int position = m_positions[column];
    const QVariantList &cells = m_rows[row];
    return position >= 0 && position < cells.size() ? &cells[position] : nullptr;
}

QVariant RecordListModel::Value(int row, int column) const
{
    const QVariant *cell = Cell(row, column);
    return cell ? *cell : QVariant();
}

QString RecordListModel::Text(int row, int column) const
{
    // Read in place: a text cell's text is shared, not copied through a
    // value (each shown cell, sort key and column fit asks for it).
    const QVariant *cell = Cell(row, column);
    if (!cell)
        return {};
    const QString *text = TextIn(*cell);
    return text ? *text : cell->toString();
}

// Reads by a result column name, so it reaches columns the table does not show; an unknown name or
// row gives an invalid value.
QVariant RecordListModel::Field(int row, const QString &name) const
{
    const int position = int(m_names.indexOf(name));
    return row >= 0 && row < m_rows.size() && position >= 0 ? m_rows[row].value(position) : QVariant();
}

// Counts the rows whose cell under the named result column reads exactly text. The answer is
// cached for the last name and text asked; Reset and Update drop that cache, while UpdateKeys
// adjusts it. An unknown name gives 0.
int RecordListModel::CountOf(const QString &name, const QString &text) const
{
    const int position = int(m_names.indexOf(name));
    if (position < 0)
        return 0;
    if (m_count.position != position || m_count.text != text) {
        m_count = {position, text, 0};
        for (const QVariantList &row : m_rows)
            m_count.rows += Counted(row);
    }
    return m_count.rows;
}

bool RecordListModel::Counted(const QVariantList &row) const
{
    // A row too short to hold the counted column counts as empty text.
    if (m_count.position >= row.size())
        return m_count.text.isEmpty();
    // Read in place: a text cell is compared without a copy.
    const QVariant &cell = row[m_count.position];
    const QString *text = TextIn(cell);
    return text ? *text == m_count.text : cell.toString() == m_count.text;
}

// Does nothing while no count is cached, since the next CountOf counts afresh anyway.
void RecordListModel::Recount(const QVariantList &row, int change)
{
    if (m_count.position >= 0 && Counted(row))
        m_count.rows += change;
}

// Emits headerDataChanged only on a real change; the proxy passes that signal on to its views.
void RecordListModel::SetCaption(int column, const QString &caption)
{
    if (column < 0 || column >= m_captions.size() || m_captions[column] == caption)
        return;
    m_captions[column] = caption;
    emit headerDataChanged(Qt::Horizontal, column, column);
}

int RecordListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int RecordListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

// Only the display role is answered; every other role gets an invalid value.
QVariant RecordListModel::data(const QModelIndex &index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid())
        return {};
    return Text(index.row(), index.column());
}

// Only horizontal captions are given; rows have no header text here.
QVariant RecordListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= m_captions.size())
        return {};
    return m_captions[section];
}

// Each structural signal of the model goes to a slot that either forwards it with the same numbers
// while unsorted, or translates it through the row maps while sorted.
ListSortProxy::ListSortProxy(RecordListModel *model, QObject *parent) : QAbstractProxyModel(parent), m_model(model)
{
    setSourceModel(model);
    connect(model, &QAbstractItemModel::modelAboutToBeReset, this, &ListSortProxy::OnAboutToBeReset);
    connect(model, &QAbstractItemModel::modelReset, this, &ListSortProxy::OnReset);
    connect(model, &QAbstractItemModel::layoutAboutToBeChanged, this, &ListSortProxy::OnLayoutAboutToBeChanged);
    connect(model, &QAbstractItemModel::layoutChanged, this, &ListSortProxy::OnLayoutChanged);
    connect(model, &QAbstractItemModel::rowsAboutToBeInserted, this,
            [this](const QModelIndex &, int first, int last) { OnRowsAboutToBeInserted(first, last); });
    connect(model, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex &, int first, int last) { OnRowsInserted(first, last); });
    connect(model, &QAbstractItemModel::rowsAboutToBeRemoved, this,
            [this](const QModelIndex &, int first, int last) { OnRowsAboutToBeRemoved(first, last); });
    connect(model, &QAbstractItemModel::rowsRemoved, this,
            [this](const QModelIndex &, int first, int last) { OnRowsRemoved(first, last); });
    connect(model, &QAbstractItemModel::rowsAboutToBeMoved, this,
            [this](const QModelIndex &, int first, int last, const QModelIndex &, int destination) {
                OnRowsAboutToBeMoved(first, last, destination);
            });
    connect(model, &QAbstractItemModel::rowsMoved, this,
            [this](const QModelIndex &, int first, int last, const QModelIndex &, int destination) {
                OnRowsMoved(first, last, destination);
            });
    connect(model, &QAbstractItemModel::dataChanged, this, &ListSortProxy::OnDataChanged);
    connect(model, &QAbstractItemModel::headerDataChanged, this, &QAbstractItemModel::headerDataChanged);
    // A model that goes before its views leaves them empty.
    connect(model, &QObject::destroyed, this, [this] {
        // m_model is cleared first, so the row and column counts asked during the reset are 0.
        m_model = nullptr;
        beginResetModel();
        m_column = -1;
        m_toSource.clear();
        m_fromSource.clear();
        m_keys.clear();
        endResetModel();
    });
}

QModelIndex ListSortProxy::mapToSource(const QModelIndex &proxyIndex) const
{
    if (!m_model || !proxyIndex.isValid() || proxyIndex.row() >= rowCount())
        return {};
    return m_model->index(ToSource(proxyIndex.row()), proxyIndex.column());
}

QModelIndex ListSortProxy::mapFromSource(const QModelIndex &sourceIndex) const
{
    // While sorted, a model row beyond the inverse map maps to nothing.
    if (!sourceIndex.isValid() || (Sorted() && std::size_t(sourceIndex.row()) >= m_fromSource.size()))
        return {};
    const int row = FromSource(sourceIndex.row());
    return row < 0 ? QModelIndex() : createIndex(row, sourceIndex.column());
}

QModelIndex ListSortProxy::index(int row, int column, const QModelIndex &parent) const
{
    if (parent.isValid() || row < 0 || column < 0 || row >= rowCount() || column >= columnCount())
        return {};
    return createIndex(row, column);
}

QModelIndex ListSortProxy::parent(const QModelIndex &) const
{
    return {};
}

QModelIndex ListSortProxy::sibling(int row, int column, const QModelIndex &) const
{
    return index(row, column);
}

int ListSortProxy::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid() || !m_model)
        return 0;
    return Sorted() ? int(m_toSource.size()) : m_model->rowCount();
}

int ListSortProxy::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() || !m_model ? 0 : m_model->columnCount();
}

bool ListSortProxy::hasChildren(const QModelIndex &parent) const
{
    return !parent.isValid() && rowCount() > 0;
}

QVariant ListSortProxy::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (!m_model)
        return {};
    // A vertical section names a shown row, so it is turned into a model row before the model is
    // asked.
    if (orientation == Qt::Vertical && section >= 0 && section < rowCount())
        section = ToSource(section);
    return m_model->headerData(section, orientation, role);
}

// A model row's sort key is made from its text under the sort column on first use and kept until
// that row's entry is reset or the keys are cleared. m_keys must already be sized to the model's
// rows.
const SortKey &ListSortProxy::KeyOf(int row) const
{
    Q_ASSERT(std::size_t(row) < m_keys.size());
    std::optional<SortKey> &key = m_keys[std::size_t(row)];
    if (!key)
        key = MakeSortKey(m_model->Text(row, m_column), m_model->Columns()[std::size_t(m_column)].sort);
    return *key;
}

// Ties fall to the model row number, so no two different rows compare equal.
bool ListSortProxy::Before(int a, int b) const
{
    const int c = CompareSortKeys(KeyOf(a), KeyOf(b), m_model->Columns()[std::size_t(m_column)].sort);
    return c != 0 ? c < 0 : a < b;
}

// Every key is made before sorting, so the comparison only reads the cache. It reads m_column and
// m_order, which sort sets ahead of the call. Rows 0 and 1 with equal keys show as 0, 1 ascending
// and as 1, 0 descending.
std::vector<int> ListSortProxy::SortedRows() const
{
    const int rows = m_model->rowCount();
    m_keys.resize(std::size_t(rows));
    for (int r = 0; r < rows; ++r)
        KeyOf(r);
    const SortKind kind = m_model->Columns()[std::size_t(m_column)].sort;
    std::vector<int> order(static_cast<std::size_t>(rows));
    std::iota(order.begin(), order.end(), 0);
    // Equal rows keep the model's order; a descending sort is the ascending
    // one turned round, equal rows too.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return CompareSortKeys(*m_keys[std::size_t(a)], *m_keys[std::size_t(b)], kind) < 0;
    });
    if (m_order == Qt::DescendingOrder)
        std::reverse(order.begin(), order.end());
    return order;
}

// Finds where a model row belongs among the shown rows by binary search, skipping the row's own
// shown place in the same way as RecordListModel::UpdateKeys; a row not yet shown (-1) is searched
// among all of them. The other shown rows must already be in order.
int ListSortProxy::PlaceOf(int row) const
{
    const int shownAt = std::size_t(row) < m_fromSource.size() ? m_fromSource[std::size_t(row)] : -1;
    int low = 0;
    int high = int(m_toSource.size()) - (shownAt >= 0 ? 1 : 0);
    while (low < high) {
        const int middle = (low + high) / 2;
        const int shown = shownAt >= 0 && middle >= shownAt ? middle + 1 : middle;
        if (Above(m_toSource[std::size_t(shown)], row))
            low = middle + 1;
        else
            high = middle;
    }
    return low;
}

// Model rows that are not shown keep -1. The map is sized to the model's current row count, so
// during a removal it still covers the rows about to go.
void ListSortProxy::RebuildFromSource()
{
    m_fromSource.assign(std::size_t(m_model->rowCount()), -1);
    for (std::size_t shown = 0; shown < m_toSource.size(); ++shown)
        m_fromSource[std::size_t(m_toSource[shown])] = int(shown);
}

// Runs a change of m_toSource inside layout signals. Each persistent index is first turned into
// its model row through the old maps, then back into a shown row through the new ones, so
// selections follow their rows; a row that is no longer shown loses its index.
void ListSortProxy::Relayout(const std::function<void()> &change)
{
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList from = persistentIndexList();
    std::vector<int> rows;
    rows.reserve(std::size_t(from.size()));
    for (const QModelIndex &index : from)
        rows.push_back(index.isValid() && index.row() < rowCount() ? ToSource(index.row()) : -1);
    change();
    QModelIndexList to;
    to.reserve(from.size());
    for (qsizetype i = 0; i < from.size(); ++i) {
        const int shown = rows[std::size_t(i)] < 0 ? -1 : FromSource(rows[std::size_t(i)]);
        to.append(shown < 0 ? QModelIndex() : createIndex(shown, from[i].column()));
    }
    changePersistentIndexList(from, to);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

// Moves one shown row to its sorted place with a single move signal; only the shown rows between
// the old and the new place are renumbered in the inverse map. Traced: shown rows a, b, c, d, e
// with b (shown 1) belonging at 3 give a, c, d, b, e, signalled with destination 4.
void ListSortProxy::Reposition(int row)
{
    const int from = m_fromSource[std::size_t(row)];
    const int place = PlaceOf(row);
    if (place == from)
        return;
    beginMoveRows({}, from, from, {}, place > from ? place + 1 : place);
    m_toSource.erase(m_toSource.begin() + from);
    m_toSource.insert(m_toSource.begin() + place, row);
    for (int shown = std::min(from, place); shown <= std::max(from, place); ++shown)
        m_fromSource[std::size_t(m_toSource[std::size_t(shown)])] = shown;
    endMoveRows();
}

// Puts the given model rows in their places. A single row that is already shown moves alone;
// otherwise one layout change pulls the rows out, sorts them and merges them into the rest, which
// must still be in order.
void ListSortProxy::PlaceRows(std::vector<int> rows)
{
    if (rows.empty())
        return;
    if (rows.size() == 1 && m_fromSource[std::size_t(rows.front())] >= 0)
        return Reposition(rows.front());
    Relayout([&] {
        std::vector<char> placed(m_fromSource.size(), 0);
        for (const int row : rows)
            placed[std::size_t(row)] = 1;
        std::vector<int> kept;
        kept.reserve(m_toSource.size());
        for (const int row : m_toSource) {
            if (!placed[std::size_t(row)])
                kept.push_back(row);
        }
        const auto above = [this](int a, int b) { return Above(a, b); };
        std::sort(rows.begin(), rows.end(), above);
        std::vector<int> order;
        order.reserve(kept.size() + rows.size());
        std::merge(kept.begin(), kept.end(), rows.begin(), rows.end(), std::back_inserter(order), above);
        m_toSource = std::move(order);
        RebuildFromSource();
    });
}

// A column past the end of the table unsorts the view. Asking for the order already shown, or for
// unsorted twice, only stores the order.
void ListSortProxy::sort(int column, Qt::SortOrder order)
{
    if (!m_model || column >= int(m_model->Columns().size()))
        column = -1;
    if (column == m_column && (column < 0 || order == m_order)) {
        m_order = order;
        return;
    }
    if (column < 0) {
        // Back to the model's own order: rows pass straight through, and the maps and keys are
        // dropped.
        Relayout([&] {
            m_column = -1;
            m_order = order;
            m_toSource.clear();
            m_fromSource.clear();
            m_keys.clear();
        });
        return;
    }
    if (column == m_column) {
        // The same column the other way round: every row, equal ones too,
        // turns round.
        Relayout([&] {
            m_order = order;
            std::reverse(m_toSource.begin(), m_toSource.end());
            RebuildFromSource();
        });
        return;
    }
    // The keys are made and ordered before the views hear of the change;
    // until it, the rows stay where they are shown.
    std::vector<int> sorted;
    {
        const QScopedValueRollback keepColumn(m_column, column);
        const QScopedValueRollback keepOrder(m_order, order);
        m_keys.clear();
        sorted = SortedRows();
    }
    Relayout([&] {
        m_column = column;
        m_order = order;
        m_toSource = std::move(sorted);
        RebuildFromSource();
    });
}

void ListSortProxy::OnAboutToBeReset()
{
    beginResetModel();
}

// Every key belonged to the old rows; a sorted view sorts the new rows before its views hear that
// the reset is over.
void ListSortProxy::OnReset()
{
    m_keys.clear();
    if (Sorted()) {
        m_toSource = SortedRows();
        RebuildFromSource();
    }
    endResetModel();
}

// Saves the proxy's persistent indexes together with their model indexes, held as persistent model
// indexes that the model moves along with its rows during its own layout change, so each row can
// be found again afterwards.
void ListSortProxy::OnLayoutAboutToBeChanged()
{
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    m_layoutIndexes = persistentIndexList();
    m_layoutSources.clear();
    for (const QModelIndex &index : std::as_const(m_layoutIndexes))
        m_layoutSources.append(QPersistentModelIndex(mapToSource(index)));
}

void ListSortProxy::OnLayoutChanged()
{
    // The model's rows are in another order: the keys by row no longer fit.
    m_keys.clear();
    // A sorted view sorts again from fresh keys; an unsorted one only needs the saved indexes
    // mapped back.
    if (Sorted()) {
        m_toSource = SortedRows();
        RebuildFromSource();
    }
    QModelIndexList to;
    to.reserve(m_layoutIndexes.size());
    for (const QPersistentModelIndex &source : std::as_const(m_layoutSources))
        to.append(mapFromSource(source));
    changePersistentIndexList(m_layoutIndexes, to);
    m_layoutIndexes.clear();
    m_layoutSources.clear();
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

// While sorted, nothing is announced yet: a new row's place depends on its text, which the model
// only holds once the rows are in.
void ListSortProxy::OnRowsAboutToBeInserted(int first, int last)
{
    if (!Sorted())
        beginInsertRows({}, first, last);
}

void ListSortProxy::OnRowsInserted(int first, int last)
{
    if (!Sorted())
        return endInsertRows();
    const int count = last - first + 1;
    // Keys and model numbers at or after first move down by count, and RebuildFromSource leaves
    // the new rows unshown (-1) until they are placed.
    m_keys.insert(m_keys.begin() + first, std::size_t(count), std::nullopt);
    for (int &row : m_toSource) {
        if (row >= first)
            row += count;
    }
    RebuildFromSource();
    // A single row is inserted straight at the place found by the binary search.
    if (count == 1) {
        const int place = PlaceOf(first);
        beginInsertRows({}, place, place);
        m_toSource.insert(m_toSource.begin() + place, first);
        RebuildFromSource();
        endInsertRows();
        return;
    }
    // Several rows: shown at the end first, then put in their places.
    const int shown = int(m_toSource.size());
    beginInsertRows({}, shown, shown + count - 1);
    std::vector<int> added(static_cast<std::size_t>(count));
    std::iota(added.begin(), added.end(), first);
    m_toSource.insert(m_toSource.end(), added.begin(), added.end());
    RebuildFromSource();
    endInsertRows();
    PlaceRows(std::move(added));
}

void ListSortProxy::OnRowsAboutToBeRemoved(int first, int last)
{
    if (!Sorted()) {
        beginRemoveRows({}, first, last);
        return;
    }
    const int count = last - first + 1;
    // The shown places of the leaving rows decide whether one removal signal can name them all.
    // Rows 2 and 3 shown at 0 and 1 go at once; shown at 0 and 5, they are first moved to the end.
    std::vector<int> shown;
    shown.reserve(std::size_t(count));
    for (int row = first; row <= last; ++row)
        shown.push_back(m_fromSource[std::size_t(row)]);
    std::sort(shown.begin(), shown.end());
    if (shown.back() - shown.front() + 1 != count) {
        // Scattered: the rows go to the end first, then leave together.
        Relayout([&] {
            std::stable_partition(m_toSource.begin(), m_toSource.end(),
                                  [&](int row) { return row < first || row > last; });
            RebuildFromSource();
        });
        // stable_partition keeps the order of the rows that stay, so the leaving rows fill the
        // last count places.
        shown.assign(1, int(m_toSource.size()) - count);
    }
    const int top = shown.front();
    beginRemoveRows({}, top, top + count - 1);
    // Model numbers are left as they are here; OnRowsRemoved shifts them once the model has really
    // removed the rows.
    m_toSource.erase(m_toSource.begin() + top, m_toSource.begin() + top + count);
    RebuildFromSource();
    endRemoveRows();
}

void ListSortProxy::OnRowsRemoved(int first, int last)
{
    if (!Sorted())
        return endRemoveRows();
    const int count = last - first + 1;
    m_keys.erase(m_keys.begin() + first, m_keys.begin() + last + 1);
    for (int &row : m_toSource) {
        if (row > last)
            row -= count;
    }
    RebuildFromSource();
}

// While sorted nothing is signalled, because the shown order is kept and only the model numbers
// behind it change.
void ListSortProxy::OnRowsAboutToBeMoved(int first, int last, int destination)
{
    if (!Sorted())
        beginMoveRows({}, first, last, {}, destination);
}

void ListSortProxy::OnRowsMoved(int first, int last, int destination)
{
    if (!Sorted())
        return endMoveRows();
    // The rows keep their keys and places under their new numbers.
    const int count = last - first + 1;
    // top is the new number of the first moved row. Moving rows 1..2 to destination 5 gives top 3,
    // and rows 3 and 4 become 1 and 2.
    const int top = destination < first ? destination : first + destination - last - 1;
    const auto renumbered = [&](int row) {
        if (row >= first && row <= last)
            return top + row - first;
        if (destination < first && row >= destination && row < first)
            return row + count;
        if (destination > last && row > last && row < destination)
            return row - count;
        return row;
    };
    // The keys are rotated so that each key stays with its row under the row's new number.
    if (destination < first)
        std::rotate(m_keys.begin() + destination, m_keys.begin() + first, m_keys.begin() + last + 1);
    else
        std::rotate(m_keys.begin() + first, m_keys.begin() + last + 1, m_keys.begin() + destination);
    for (int &row : m_toSource)
        row = renumbered(row);
    RebuildFromSource();
    // The moved rows may have changed as they moved, and the rows they
    // passed now stand on their other side: their places are found again.
    std::vector<int> moved(static_cast<std::size_t>(count));
    std::iota(moved.begin(), moved.end(), top);
    for (const int row : moved)
        m_keys[std::size_t(row)].reset();
    PlaceRows(std::move(moved));
}

void ListSortProxy::OnDataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight, const QList<int> &roles)
{
    if (!topLeft.isValid() || !bottomRight.isValid())
        return;
    if (!Sorted()) {
        emit dataChanged(index(topLeft.row(), topLeft.column()), index(bottomRight.row(), bottomRight.column()), roles);
        return;
    }
    const int first = topLeft.row();
    // last is clamped to the rows that have a key slot.
    const int last = std::min(bottomRight.row(), int(m_keys.size()) - 1);
    // Only a change that covers the sort column can move rows. RecordListModel emits dataChanged
    // for whole rows, so every change it reports covers that column.
    if (m_column >= topLeft.column() && m_column <= bottomRight.column()) {
        std::vector<int> changed;
        for (int row = first; row <= last; ++row) {
            m_keys[std::size_t(row)].reset();
            changed.push_back(row);
        }
        PlaceRows(std::move(changed));
    }
    // One signal covers the span from the lowest to the highest shown place of the changed rows,
    // which may include unchanged rows in between; high stays -1 only when no changed row is
    // shown, and then nothing is sent.
    int low = rowCount();
    int high = -1;
    for (int row = first; row <= last; ++row) {
        low = std::min(low, m_fromSource[std::size_t(row)]);
        high = std::max(high, m_fromSource[std::size_t(row)]);
    }
    if (high >= 0)
        emit dataChanged(index(low, topLeft.column()), index(high, bottomRight.column()), roles);
}
