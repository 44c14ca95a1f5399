#include "ListView.h"

#include "ListCellDelegate.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/MessageBox.h"

#include <QApplication>
#include <QEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QScopedValueRollback>
#include <utility>

QString ListReadFailedText()
{
    return QStringLiteral("资料读取失败！");
}

void ShowReadFailed(QWidget *parent)
{
    ShowMessage(ListReadFailedText(), QStringLiteral("错误"), MessageIcon::Stop, MessageButtons::Ok, parent);
}

ListView::ListView(QWidget *parent, const QString &name, RecordListModel *model, ListHeader header)
    : QTreeView(parent), m_model(model), m_proxy(new ListSortProxy(model, this))
{
    setObjectName(name);
    setModel(m_proxy);
    setItemDelegate(new ListCellDelegate(this));
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setItemsExpandable(false);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setContextMenuPolicy(Qt::CustomContextMenu);
    // A tree view lays its rows out again only on a timer, and only while it
    // is shown; until then its row items keep the indexes of the rows as
    // they were, rows the proxy may no longer have. Qt's accessible table
    // reads those row items directly (its row count and each cell come from
    // them), so a screen reader reading a hidden list after a change met
    // rows that were gone. The layout follows every change of the rows at
    // once, shown or hidden.
    const auto layOutNow = [this] { executeDelayedItemsLayout(); };
    connect(m_proxy, &QAbstractItemModel::rowsInserted, this, layOutNow);
    connect(m_proxy, &QAbstractItemModel::rowsRemoved, this, layOutNow);
    connect(m_proxy, &QAbstractItemModel::rowsMoved, this, layOutNow);
    connect(m_proxy, &QAbstractItemModel::layoutChanged, this, layOutNow);
    connect(m_proxy, &QAbstractItemModel::modelReset, this, layOutNow);
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this, [this] {
        if (!m_quiet)
            emit CurrentChanged();
    });
    // A list filled afresh starts where its filler puts it.
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] { m_firstRowNext = false; });
    QHeaderView *head = this->header();
    head->setStretchLastSection(header == ListHeader::Hidden);
    if (header == ListHeader::Hidden)
        head->hide();
    // Fixed widths are the columns' widths to start with (a window may fit
    // them to their texts); the others follow the list's width.
    const ListColumns columns = m_model->Columns();
    for (int c = 0; c < int(columns.size()); ++c) {
        if (columns[std::size_t(c)].widthDivisor <= 0 && columns[std::size_t(c)].pixels > 0)
            head->resizeSection(c, columns[std::size_t(c)].pixels);
    }
    if (header != ListHeader::Sorting)
        return;
    head->setSectionsClickable(true);
    head->setSortIndicatorShown(true);
    head->setSortIndicator(-1, Qt::AscendingOrder);
    // The header turns its mark round on a second click of the same column
    // and starts a new column ascending; the list follows the mark.
    connect(head, &QHeaderView::sortIndicatorChanged, this, &ListView::SortByHeader);
}

void ListView::SortByHeader(int column, Qt::SortOrder order)
{
    {
        const BusyCursor busy;
        m_proxy->sort(column, order);
    }
    emit Sorted(column, order);
}

int ListView::CurrentRow() const
{
    const QModelIndex current = m_proxy->mapToSource(currentIndex());
    return current.isValid() ? current.row() : -1;
}

std::optional<qint64> ListView::CurrentKey() const
{
    const int row = CurrentRow();
    if (row < 0)
        return std::nullopt;
    return m_model->Key(row);
}

QString ListView::CurrentText(int column) const
{
    return m_model->Text(CurrentRow(), column);
}

void ListView::Follow(ListRows rows)
{
    FollowThen([&] {
        m_model->Update(std::move(rows));
        return true;
    });
}

bool ListView::FollowThen(const std::function<bool()> &update)
{
    const bool firstRow = std::exchange(m_firstRowNext, false);
    bool followed = false;
    {
        const QScopedValueRollback quiet(m_quiet, true);
        followed = update();
    }
    // A change that asked for the first row is answered by the update that
    // follows it, whichever way the rows were read.
    if (!followed)
        m_firstRowNext = firstRow;
    else if (firstRow) {
        SelectFirstRow();
        scrollTo(currentIndex());
    }
    return followed;
}

void ListView::AskFirstRowAfterChange(bool asked)
{
    m_firstRowNext = asked;
}

bool ChangeThenFirstRow(ListView *list, const std::function<bool()> &change)
{
    if (list)
        list->AskFirstRowAfterChange(true);
    const bool changed = change();
    // A change that was made has asked; its notice, now or later, answers.
    if (list && !changed)
        list->AskFirstRowAfterChange(false);
    return changed;
}

bool ListView::FollowKeys(const QVector<qint64> &keys, const ListRows &rows, const QString &orderField)
{
    return FollowThen([&] { return m_model->UpdateKeys(keys, rows, orderField); });
}

bool FollowChangedRecords(ListView *list, const DataChanges &changes, std::initializer_list<DataKind> kinds,
                          const std::function<ListRows(const QVector<qint64> &numbers)> &read,
                          const QString &orderField)
{
    // More records than this are read as well with the list's whole query.
    constexpr int MostRecordsFollowed = 200;
    bool every = false;
    const QVector<qint64> numbers = ChangedRecords(changes, kinds, &every);
    if (every || numbers.size() > MostRecordsFollowed)
        return false;
    return numbers.isEmpty() || list->FollowKeys(numbers, read(numbers), orderField);
}

int ListView::RowAt(int shown) const
{
    const QModelIndex index = m_proxy->mapToSource(m_proxy->index(shown, 0));
    return index.isValid() ? index.row() : -1;
}

bool ListView::SelectKey(qint64 key)
{
    const QScopedValueRollback quiet(m_quiet, true);
    const int row = m_model->RowOf(key);
    const QModelIndex index = row < 0 ? QModelIndex() : m_proxy->mapFromSource(m_model->index(row, 0));
    if (!index.isValid()) {
        selectionModel()->clear();
        return false;
    }
    setCurrentIndex(index);
    scrollTo(index);
    return true;
}

void ListView::SelectFirstRow()
{
    const QScopedValueRollback quiet(m_quiet, true);
    const QModelIndex first = m_proxy->index(0, 0);
    if (first.isValid())
        setCurrentIndex(first);
    else
        selectionModel()->clear();
}

void ListView::ResetSort(int markColumn)
{
    {
        const QSignalBlocker block(header());
        header()->setSortIndicator(markColumn, Qt::AscendingOrder);
    }
    m_proxy->sort(-1);
}

int ListView::SortColumn() const
{
    return header()->isSortIndicatorShown() ? header()->sortIndicatorSection() : -1;
}

Qt::SortOrder ListView::SortOrder() const
{
    return header()->sortIndicatorOrder();
}

ReportListRows ListView::Shown() const
{
    ReportListRows out;
    const ListColumns columns = m_model->Columns();
    const int columnCount = int(columns.size());
    for (int c = 0; c < columnCount; ++c)
        out.columnTitles.append(m_model->headerData(c, Qt::Horizontal).toString());
    out.printWidths = PrintWidths(columns);
    const int rows = m_proxy->rowCount();
    out.rows.reserve(rows);
    for (int shown = 0; shown < rows; ++shown) {
        const int row = RowAt(shown);
        QStringList texts;
        texts.reserve(columnCount);
        for (int c = 0; c < columnCount; ++c)
            texts.append(m_model->Text(row, c));
        out.rows.append(texts);
    }
    return out;
}

void ListView::LayOutColumns()
{
    const int width = viewport()->width();
    if (width == m_laidOutFor || header()->isHidden())
        return;
    m_laidOutFor = width;
    const ListColumns columns = m_model->Columns();
    const QVector<int> widths = ColumnWidths(columns, width);
    for (int c = 0; c < widths.size(); ++c) {
        if (columns[std::size_t(c)].widthDivisor > 0)
            header()->resizeSection(c, widths[c]);
    }
}

void ListView::dataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight, const QList<int> &roles)
{
    QAbstractItemView::dataChanged(topLeft, bottomRight, roles);
}

bool ListView::viewportEvent(QEvent *event)
{
    if (event->type() == QEvent::Resize || event->type() == QEvent::Show)
        LayOutColumns();
    return QTreeView::viewportEvent(event);
}
