#include "ListModel.h"

#include "platform/ChineseOrder.h"

#include <algorithm>
#include <cmath>
#include <numeric>

QString SelectList(ListColumns columns)
{
    QStringList names;
    names.reserve(qsizetype(columns.size()));
    for (const ListColumn &column : columns)
        names.append(QString::fromUtf16(column.stored));
    return names.join(QStringLiteral(", "));
}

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

ListRows ListRowsFrom(const RecordSet &set)
{
    return {set.IsValid(), set.ColumnNames(), set.Rows()};
}

RecordListModel::RecordListModel(ListColumns columns, QString keyName, QObject *parent)
    : QAbstractTableModel(parent), m_columns(columns), m_keyName(std::move(keyName))
{
    for (const ListColumn &column : m_columns)
        m_captions.append(QString::fromUtf16(column.caption));
    m_positions.fill(-1, qsizetype(m_columns.size()));
}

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

qint64 RecordListModel::KeyOf(const QVariantList &row) const
{
    return m_keyPosition >= 0 && m_keyPosition < row.size() ? row[m_keyPosition].toLongLong() : 0;
}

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

void RecordListModel::Reset(ListRows rows)
{
    beginResetModel();
    m_ok = rows.ok;
    TakeNames(rows.names);
    m_rows = std::move(rows.rows);
    m_indexed = false;
    endResetModel();
}

void RecordListModel::Update(ListRows fresh)
{
    if (!fresh.ok) {
        m_ok = false;
        return;
    }
    m_ok = true;
    QHash<qint64, int> freshIndex;
    freshIndex.reserve(fresh.rows.size());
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
    if (!added.isEmpty()) {
        beginInsertRows({}, int(m_rows.size()), int(m_rows.size() + added.size() - 1));
        m_rows.append(added);
        endInsertRows();
    }

    bool sameOrder = true;
    for (int r = 0; r < m_rows.size() && sameOrder; ++r)
        sameOrder = KeyOf(m_rows[r]) == KeyOf(fresh.rows[r]);
    QVector<int> changed;
    for (int r = 0; r < m_rows.size(); ++r) {
        if (m_rows[r] != fresh.rows[freshIndex.value(KeyOf(m_rows[r]))])
            changed.append(int(freshIndex.value(KeyOf(m_rows[r]))));
    }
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
    const int lastColumn = int(m_columns.size()) - 1;
    for (int r : std::as_const(changed))
        emit dataChanged(index(r, 0), index(r, lastColumn));
}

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
        BuildIndex();
        const int row = m_index.value(key, -1);
        const int at = freshIndex.value(key, -1);
        if (at < 0) {
            if (row >= 0) {
                beginRemoveRows({}, row, row);
                m_rows.remove(row);
                m_indexed = false;
                endRemoveRows();
            }
            continue;
        }
        const QVariantList &now = fresh.rows[at];
        if (row >= 0 && m_rows[row] == now)
            continue;
        // Its place among the other rows (the row itself left out).
        const int others = int(m_rows.size()) - (row >= 0 ? 1 : 0);
        int low = 0;
        int high = others;
        while (low < high) {
            const int middle = (low + high) / 2;
            const int r = row >= 0 && middle >= row ? middle + 1 : middle;
            if (before(m_rows[r], now))
                low = middle + 1;
            else
                high = middle;
        }
        const int place = low;
        if (row < 0) {
            beginInsertRows({}, place, place);
            m_rows.insert(place, now);
            m_indexed = false;
            endInsertRows();
            continue;
        }
        if (place != row) {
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

int RecordListModel::RowOf(qint64 key) const
{
    BuildIndex();
    return m_index.value(key, -1);
}

QVariant RecordListModel::Value(int row, int column) const
{
    if (row < 0 || row >= m_rows.size() || column < 0 || column >= m_positions.size())
        return {};
    const int position = m_positions[column];
    const QVariantList &cells = m_rows[row];
    return position >= 0 && position < cells.size() ? cells[position] : QVariant();
}

QString RecordListModel::Text(int row, int column) const
{
    return Value(row, column).toString();
}

QVariant RecordListModel::Field(int row, const QString &name) const
{
    const int position = int(m_names.indexOf(name));
    return row >= 0 && row < m_rows.size() && position >= 0 ? m_rows[row].value(position) : QVariant();
}

int RecordListModel::CountOf(const QString &name, const QString &text) const
{
    const int position = int(m_names.indexOf(name));
    if (position < 0)
        return 0;
    int count = 0;
    for (const QVariantList &row : m_rows)
        count += row.value(position).toString() == text;
    return count;
}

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

QVariant RecordListModel::data(const QModelIndex &index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid())
        return {};
    return Text(index.row(), index.column());
}

QVariant RecordListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= m_captions.size())
        return {};
    return m_captions[section];
}

ListSortProxy::ListSortProxy(RecordListModel *model, QObject *parent) : QSortFilterProxyModel(parent), m_model(model)
{
    // The keys follow the model's rows before the proxy sorts again on the
    // same signals: these connections are made first, so they run first.
    connect(model, &QAbstractItemModel::modelAboutToBeReset, this, &ListSortProxy::DropKeys);
    connect(model, &QAbstractItemModel::modelReset, this, &ListSortProxy::DropKeys);
    connect(model, &QAbstractItemModel::layoutAboutToBeChanged, this, &ListSortProxy::DropKeys);
    connect(model, &QAbstractItemModel::layoutChanged, this, &ListSortProxy::DropKeys);
    connect(model, &QAbstractItemModel::rowsMoved, this, &ListSortProxy::DropKeys);
    connect(model, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex &, int first, int last) { OnRowsInserted(first, last); });
    connect(model, &QAbstractItemModel::rowsRemoved, this,
            [this](const QModelIndex &, int first, int last) { OnRowsRemoved(first, last); });
    connect(model, &QAbstractItemModel::dataChanged, this, &ListSortProxy::OnDataChanged);
    setSourceModel(model);
    setDynamicSortFilter(true);
}

void ListSortProxy::DropKeys()
{
    m_keys.clear();
    m_ranks.clear();
    m_keyColumn = -1;
}

void ListSortProxy::OnRowsInserted(int first, int last)
{
    const std::size_t count = std::size_t(last - first + 1);
    if (m_keys.empty() || m_keys.size() + count != std::size_t(m_model->rowCount()))
        return DropKeys();
    m_keys.insert(m_keys.begin() + first, count, std::nullopt);
    m_ranks.clear();
}

void ListSortProxy::OnRowsRemoved(int first, int last)
{
    if (m_keys.empty() || m_keys.size() != std::size_t(m_model->rowCount() + (last - first + 1)))
        return DropKeys();
    m_keys.erase(m_keys.begin() + first, m_keys.begin() + last + 1);
    m_ranks.clear();
}

void ListSortProxy::OnDataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight)
{
    if (m_keys.empty() || m_keyColumn < topLeft.column() || m_keyColumn > bottomRight.column())
        return;
    m_ranks.clear();
    const int last = qMin(bottomRight.row(), int(m_keys.size()) - 1);
    for (int r = qMax(topLeft.row(), 0); r <= last; ++r)
        m_keys[std::size_t(r)].reset();
}

const SortKey &ListSortProxy::KeyOf(int row, int column) const
{
    const std::size_t rows = std::size_t(m_model->rowCount());
    if (column != m_keyColumn || m_keys.size() != rows) {
        m_keys.assign(rows, std::nullopt);
        m_keyColumn = column;
        m_ranks.clear();
    }
    std::optional<SortKey> &key = m_keys[std::size_t(row)];
    if (!key)
        key = MakeSortKey(m_model->Text(row, column), m_model->Columns()[std::size_t(column)].sort);
    return *key;
}

int ListSortProxy::CompareRows(int left, int right, int column) const
{
    return CompareSortKeys(KeyOf(left, column), KeyOf(right, column), m_model->Columns()[std::size_t(column)].sort);
}

void ListSortProxy::sort(int column, Qt::SortOrder order)
{
    if (column == sortColumn() && order == sortOrder())
        return QSortFilterProxyModel::sort(column, order);
    m_ranks.clear();
    if (column >= 0 && column < int(m_model->Columns().size())) {
        const int rows = m_model->rowCount();
        std::vector<int> ascending(static_cast<std::size_t>(rows));
        std::iota(ascending.begin(), ascending.end(), 0);
        std::stable_sort(ascending.begin(), ascending.end(),
                         [&](int a, int b) { return CompareRows(a, b, column) < 0; });
        std::vector<int> ranks(static_cast<std::size_t>(rows));
        for (int place = 0; place < rows; ++place)
            ranks[std::size_t(ascending[std::size_t(place)])] = place;
        m_ranks = std::move(ranks);
    }
    QSortFilterProxyModel::sort(column, order);
}

bool ListSortProxy::lessThan(const QModelIndex &left, const QModelIndex &right) const
{
    const int column = left.column();
    if (column == m_keyColumn && !m_ranks.empty())
        return m_ranks[std::size_t(left.row())] < m_ranks[std::size_t(right.row())];
    const int c = CompareRows(left.row(), right.row(), column);
    // Equal rows keep the model's order; a descending sort asks the other
    // way round and so turns them round too.
    return c != 0 ? c < 0 : left.row() < right.row();
}
