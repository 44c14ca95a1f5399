/*
 * Builds page 3, the roster of the children at school, and keeps it in step with the stored data.
 * Show reads a Query (one class, or a search within a class or the whole school) into the list
 * model and remembers it in m_query; until that first Show, change notices are ignored.
 * RefreshFromStore answers each notice about children, classes or renewal dates, either by reading
 * again only the rows of the children named or by running the whole remembered query again. The
 * class combo, the two search buttons and the double click and right click of the list all lead
 * here, and a double click hands the chosen child to page 1.
 */
#include "ChildRosterPage.h"

#include "ChildPages.h"
#include "ChildRecords.h"
#include "ChildViewPage.h"
#include "core/AppState.h"
#include "core/DataRefresh.h"
#include "core/MainFrame.h"
#include "core/Rights.h"
#include "platform/Gbk.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/GbkInput.h"
#include "platform/ui/MessageBox.h"
#include "widgets/ClassCombo.h"
#include "widgets/ListView.h"
#include "widgets/NameList.h"
#include "widgets/WindowPieces.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

void ShowRosterSearchResult(QLineEdit *box, int rows, const GenderCounts &counts, const QString &where)
{
    // The counts come from m_counts, which Show has just set through ShowCounts.
    if (rows > 0)
        ShowMessage(QStringLiteral("\r\n\r\n  搜索结果：%1搜索到%2个符合条件的学生资料 其中男生%3人 女生%4人  ")
                        .arg(where)
                        .arg(rows)
                        .arg(counts.male)
                        .arg(counts.female));
    else
        ShowMessage(QStringLiteral("未找到符合条件的资料！"));
    // Focus returns to the box with its text selected, so the next typed text replaces it.
    box->setFocus();
    box->selectAll();
}

ChildRosterPage::ChildRosterPage(QWidget *page) : QObject(page), m_page(page)
{
    QVBoxLayout *pageLayout = MakeRosterPageHead(
        page, QStringLiteral("在校生列表外形框1"), QStringLiteral("在校生列表标题标签"), &在校生列表外形框1,
        &在校生列表标题标签, QStringLiteral("在校生列表外形框2"), &在校生列表外形框2);
    auto *bar = new QHBoxLayout(在校生列表外形框2);
    bar->setContentsMargins(6, 2, 6, 2);
    在校生列表班级组合框 = new QComboBox(在校生列表外形框2);
    在校生列表班级组合框->setObjectName(QStringLiteral("在校生列表班级组合框"));
    在校生列表班级组合框->setFixedWidth(112);
    在校生统计标签 = MakePlainLabel(在校生列表外形框2, QStringLiteral("在校生统计标签"));
    搜索在校生底座 = new QWidget(在校生列表外形框2);
    搜索在校生底座->setObjectName(QStringLiteral("搜索在校生底座"));
    auto *search = new QHBoxLayout(搜索在校生底座);
    search->setContentsMargins(0, 0, 0, 0);
    搜索在校生组合框 = new QComboBox(搜索在校生底座);
    搜索在校生组合框->setObjectName(QStringLiteral("搜索在校生组合框"));
    // The items are RosterSearchFields in order, so the combo's current index is the field index
    // SearchRoster expects.
    搜索在校生组合框->addItems(RosterSearchFields());
    搜索在校生组合框->setFixedWidth(85);
    搜索在校生编辑框 = new QLineEdit(搜索在校生底座);
    搜索在校生编辑框->setObjectName(QStringLiteral("搜索在校生编辑框"));
    搜索在校生编辑框->setFixedWidth(98);
    LimitGbkInput(搜索在校生编辑框, 0);
    班内搜索 = new QPushButton(QStringLiteral("班内搜索"), 搜索在校生底座);
    班内搜索->setObjectName(QStringLiteral("班内搜索"));
    全校搜索 = new QPushButton(QStringLiteral("全校搜索"), 搜索在校生底座);
    全校搜索->setObjectName(QStringLiteral("全校搜索"));
    search->addWidget(MakePlainLabel(搜索在校生底座, QStringLiteral("标签200"), QStringLiteral("搜索")));
    search->addWidget(搜索在校生组合框);
    search->addWidget(MakePlainLabel(搜索在校生底座, QStringLiteral("标签201"), QStringLiteral("为")));
    search->addWidget(搜索在校生编辑框);
    search->addWidget(班内搜索);
    search->addWidget(全校搜索);
    bar->addWidget(在校生列表班级组合框);
    bar->addWidget(在校生统计标签, 1);
    bar->addWidget(搜索在校生底座);
    pageLayout->addWidget(在校生列表外形框2);

    // The model is keyed by 学号, so Key(row) gives a row's child number.
    m_model = new RecordListModel(RosterColumns(), QStringLiteral("学号"), this);
    在校生列表框 = new ListView(page, QStringLiteral("在校生列表框"), m_model);
    pageLayout->addWidget(在校生列表框, 1);

    connect(在校生列表班级组合框, &QComboBox::activated, this, [this] { OnMainChildRosterClassSelected(); });
    // Renewal is included because the roster shows columns that a renewal changes.
    RefreshOnChange(this, {DataKind::Children, DataKind::Classes, DataKind::Renewal},
                    [this](const DataChanges &changes) { RefreshFromStore(changes); });
    connect(搜索在校生组合框, &QComboBox::activated, this, [this] { OnMainChildSearchFieldSelected(); });
    connect(班内搜索, &QPushButton::clicked, this, [this] { OnMainClassSearchClicked(); });
    connect(全校搜索, &QPushButton::clicked, this, [this] { OnMainWholeSchoolSearchClicked(); });
    connect(在校生列表框, &QTreeView::doubleClicked, this, [this] { OnMainChildRosterDoubleClicked(); });
    connect(在校生列表框, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { OnMainChildRosterRightClicked(pos); });
}

QString ChildRosterPage::SchoolName() const
{
    return State().SchoolName;
}

ListRows ChildRosterPage::Read(const Query &query, const QVector<qint64> &only) const
{
    return query.search ? SearchRoster(query.field, query.text, query.className, only)
                        : ReadClassRoster(query.className, only);
}

void ChildRosterPage::Show(const Query &query)
{
    AppState &state = State();
    // AppState's flag tells other code whether the list in front is a search result.
    state.ListIsSearchResult = query.search;
    m_query = query;
    {
        // Every child of a large school takes a second and more to read.
        const BusyCursor busy;
        m_model->Reset(Read(query));
    }
    // Each new query starts sorted by name, with its first row current.
    在校生列表框->ResetSort(RosterColumn::姓名);
    在校生列表框->SelectFirstRow();
    // For a search, Search replaces this class title right after.
    在校生列表标题标签->setText(SchoolName() + 在校生列表班级组合框->currentText() + QStringLiteral("学生花名册"));
    ShowCounts();
    if (MainFrame *main = TheMainFrame())
        main->SetStatusText(2,
                            query.search ? QStringLiteral("    当前状态：搜索学生资料")
                                         : QStringLiteral("    当前状态：在校学生列表"));
}

void ChildRosterPage::ShowCounts()
{
    m_counts = CountGenders(*m_model);
    // A failed read takes priority over the counts. For a search result the label is left
    // unchanged, and the totals go into the search message instead.
    if (!m_model->ReadOk())
        在校生统计标签->setText(ListReadFailedText());
    else if (m_query && !m_query->search)
        在校生统计标签->setText(QStringLiteral("本班共有%1人 其中男生%2人 女生%3人")
                                    .arg(m_counts.male + m_counts.female)
                                    .arg(m_counts.male)
                                    .arg(m_counts.female));
}

void ChildRosterPage::OnMainMenuChildRoster()
{
    if (!HasRight(Right::ChildrenData)) {
        ShowMessage(NoRightMessage());
        return;
    }
    // A failed class read stops here; an empty class table sends the user to the school settings,
    // because a roster needs a class.
    if (const LoadedClasses classes = LoadClassCombo(在校生列表班级组合框); !classes.Any()) {
        if (classes.Failed()) {
            ShowClassReadFailed();
            return;
        }
        ShowMessage(QStringLiteral("目前没有班级数据，请先进行校务设置！"), QStringLiteral("提示"));
        OpenSchoolSettingsCommand();
        return;
    }
    // The query is shown before the page is brought to front, so the page never appears with a
    // stale list.
    Show({在校生列表班级组合框->currentText(), false, 0, QString()});
    if (MainFrame *main = TheMainFrame()) {
        main->ShowPage(MainPage::ChildRoster);
        main->SetStatusText(3, QStringLiteral("    提示： 双击选择项可查看详细资料，右击选择项可弹出操作菜单！"));
        main->EnablePrintAndUncheckSalaryTables();
    }
}

void ChildRosterPage::OnMainChildRosterClassSelected()
{
    在校生列表框->setFocus();
    Show({在校生列表班级组合框->currentText(), false, 0, QString()});
}

void ChildRosterPage::RefreshFromStore(const DataChanges &changes)
{
    // Without a shown query, the first Show reads everything afresh.
    if (!m_query)
        return; // nothing shown yet: the first fill reads afresh
    // Changes of a few children named by number: just their rows are read
    // and followed. A change of the classes, or one that names no child,
    // can touch any row: the whole query is read again.
    if (!AnyConcerns(changes, DataKind::Classes)
        && FollowChangedRecords(在校生列表框, changes, {DataKind::Children, DataKind::Renewal},
                                [this](const QVector<qint64> &numbers) { return Read(*m_query, numbers); })) {
        ShowCounts();
        return;
    }
    // Reloading the combo keeps the shown class selected when it still exists; classKept is false
    // when it is gone.
    const bool classKept = ReloadClassComboKeepingShown(在校生列表班级组合框);
    // A search result keeps its query as it is, so only a class roster whose class is gone moves
    // to the combo's new current class.
    if (!m_query->search && !classKept) {
        // The class shown is gone (renamed or deleted): the class the combo
        // now shows, from its first row.
        m_query->className = 在校生列表班级组合框->currentText();
        m_model->Reset(Read(*m_query));
        在校生列表框->SelectFirstRow();
        在校生列表标题标签->setText(SchoolName() + m_query->className + QStringLiteral("学生花名册"));
    } else {
        // Follow merges in the new rows and keeps the user's place, unlike Reset.
        在校生列表框->Follow(Read(*m_query));
    }
    ShowCounts();
}

void ChildRosterPage::OnMainChildSearchFieldSelected()
{
    搜索在校生编辑框->setFocus();
    搜索在校生编辑框->selectAll();
}

void ChildRosterPage::Search(bool wholeSchool)
{
    const QString text = 搜索在校生编辑框->text().trimmed();
    // An empty search is refused before anything is read.
    if (text.isEmpty()) {
        ShowMessage(QStringLiteral("请输入搜索条件！"));
        搜索在校生编辑框->setFocus();
        return;
    }
    const QString className = 在校生列表班级组合框->currentText();
    // An empty class name makes SearchRoster search the whole school.
    Show({wholeSchool ? QString() : className, true, 搜索在校生组合框->currentIndex(), text});
    在校生列表标题标签->setText(SchoolName() + (wholeSchool ? QString() : className)
                                + QStringLiteral("部分学生花名册"));
    if (!m_model->ReadOk())
        return; // no result to tell: the count label says the read failed
    // A search that found nothing still gets a message here, saying that no data matched.
    ShowRosterSearchResult(搜索在校生编辑框, m_model->rowCount(), m_counts,
                           QStringLiteral("在") + (wholeSchool ? QStringLiteral("全校") : className));
}

void ChildRosterPage::OnMainClassSearchClicked()
{
    Search(false);
}

void ChildRosterPage::OnMainWholeSchoolSearchClicked()
{
    Search(true);
}

std::optional<RosterChoice> ChildRosterPage::CurrentChild() const
{
    const int row = 在校生列表框->CurrentRow();
    // -1 when no row is current.
    if (row < 0)
        return std::nullopt;
    return RosterChoice{m_model->Key(row), 在校生列表框->CurrentText(RosterColumn::姓名),
                        在校生列表框->CurrentText(RosterColumn::所在班级)};
}

void ChildRosterPage::OnMainChildRosterDoubleClicked()
{
    const std::optional<RosterChoice> child = CurrentChild();
    class ChildViewPage *view = TheChildViewPage();
    // There is no child without a current row, and no page 1 before InstallChildPages has built
    // it.
    if (!child || !view)
        return;
    view->ShowChildOfClass(child->所在班级, child->学号);
}

void ChildRosterPage::OnMainChildRosterRightClicked(const QPoint &pos)
{
    // The list's context-menu position is in viewport coordinates, so the viewport maps it to the
    // global position.
    PopupClassAffairsMenu(在校生列表框->viewport()->mapToGlobal(pos));
}
