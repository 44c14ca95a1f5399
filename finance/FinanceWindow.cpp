#include "FinanceWindow.h"

#include "FinanceRights.h"
#include "core/DataRefresh.h"
#include "core/DataStore.h"
#include "core/ListColumns.h"
#include "platform/ui/DialogKeys.h"
#include "platform/ui/MessageBox.h"
#include "widgets/ClassCombo.h"
#include "widgets/ListView.h"

#include <QApplication>
#include <QComboBox>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <array>
#include <charconv>
#include <cmath>
#include <tuple>

namespace {

// The row whose text in `column` is the widest in `metrics`, and that width
// (-1 and 0 for a list without rows). A text's width is the sum of its
// characters' advances, each character measured once: laying out every
// cell's text would cost many times the query that read the rows. The
// cells are read in place: a text is not copied, a number not made a text.
std::pair<int, qreal> WidestText(const RecordListModel *model, int column, const QFontMetricsF &metrics)
{
    // Digits and Latin letters by a table, other characters by a hash.
    std::array<qreal, 128> latin;
    latin.fill(-1);
    QHash<char16_t, qreal> advances;
    const auto latinAdvance = [&](char16_t c) {
        qreal &advance = latin[c];
        if (advance < 0)
            advance = metrics.horizontalAdvance(QChar(c));
        return advance;
    };
    const auto widthOf = [&](const QString &text) {
        qreal width = 0;
        for (const QChar c : text) {
            if (c.isSurrogate()) // a character beyond the first plane: the text as a whole
                return metrics.horizontalAdvance(text);
            if (c.unicode() < latin.size()) {
                width += latinAdvance(c.unicode());
                continue;
            }
            auto known = advances.constFind(c.unicode());
            if (known == advances.cend())
                known = advances.insert(c.unicode(), metrics.horizontalAdvance(c));
            width += *known;
        }
        return width;
    };
    int widest = -1;
    qreal widestWidth = 0;
    const QString *previous = nullptr;
    for (int row = 0; row < model->rowCount(); ++row) {
        const QVariant *cell = model->Cell(row, column);
        qreal width = 0;
        if (const QString *text = cell ? TextIn(*cell) : nullptr) {
            if (previous && *text == *previous)
                continue; // the same text as the row above (a class, an operator): no wider
            previous = text;
            width = widthOf(*text);
        } else if (cell && cell->metaType() == QMetaType::fromType<qlonglong>()) {
            previous = nullptr;
            std::array<char, 24> digits;
            const auto [end, error] = std::to_chars(digits.begin(), digits.end(), cell->toLongLong());
            for (auto d = digits.begin(); d != end; ++d)
                width += latinAdvance(char16_t(*d));
        } else {
            previous = nullptr;
            width = widthOf(cell ? cell->toString() : QString());
        }
        if (widest < 0 || width > widestWidth) {
            widest = row;
            widestWidth = width;
        }
    }
    return {widest, widestWidth};
}

// Each column at least as wide as its longest text and its title, and
// never narrower than its design width. Only the cell of the widest text is
// measured as the list draws it; its width by the characters' advances
// covers a text that the list lays out a little narrower.
void FitLedgerColumns(ListView *list)
{
    const RecordListModel *model = list->Model();
    const ListColumns columns = model->Columns();
    const QFontMetricsF metrics(list->font());
    for (int column = 0; column < int(columns.size()); ++column) {
        int width = qMax(columns[std::size_t(column)].pixels, list->header()->sectionSizeHint(column));
        const auto [widest, textWidth] = WidestText(model, column, metrics);
        if (widest >= 0) {
            const QModelIndex cell = list->Proxy()->mapFromSource(model->index(widest, column));
            const int laidOut = list->sizeHintForIndex(cell).width();
            const qreal shown = metrics.horizontalAdvance(model->Text(widest, column));
            width = qMax(width, laidOut + qMax(0, int(std::ceil(textWidth - shown))));
        }
        list->setColumnWidth(column, width);
    }
}

} // namespace

ListRows ReadLedgerRows(LedgerKind kind, const QString &className)
{
    const QString sql = kind == LedgerKind::Income
        ? QStringLiteral("SELECT rowid, 所在班级, 学号, 姓名, 收费金额 AS 金额, 收费日期 AS 日期, 操作员 FROM 财务表 "
                         "WHERE 所在班级 = ? ORDER BY 所在班级, rowid")
        : QStringLiteral("SELECT rowid, 所在班级, 学号, 姓名, 退费金额 AS 金额, 退费日期 AS 日期, 操作员 FROM 退费表 "
                         "WHERE 所在班级 = ? ORDER BY 所在班级, rowid");
    return ListRowsFrom(SchoolDatabase().QueryRecordSet(sql, {className}));
}

FinanceWindow::FinanceWindow(QWidget *parent) : QDialog(parent)
{
    KeepEnterFromButtons(this);
    setWindowTitle(QStringLiteral("财务管理"));
    setObjectName(QStringLiteral("FinanceWindow"));
    resize(520, 420);

    横幅标签 = new QLabel(QStringLiteral("财务管理"), this);
    横幅标签->setObjectName(QStringLiteral("横幅标签"));
    横幅标签->setAlignment(Qt::AlignCenter);
    横幅标签->setMinimumHeight(48);
    QFont bannerFont = 横幅标签->font();
    bannerFont.setPointSize(bannerFont.pointSize() + 8);
    bannerFont.setBold(true);
    横幅标签->setFont(bannerFont);
    横幅标签->setStyleSheet(QStringLiteral("QLabel { color: white; background: qlineargradient(x1:0, y1:0, "
                                           "x2:1, y2:0, stop:0 #2d6a9f, stop:1 #7fb3e0); }"));

    查看班级名组合框 = new QComboBox(this);
    查看班级名组合框->setObjectName(QStringLiteral("查看班级名组合框"));
    查看班级名组合框->setMinimumWidth(160);

    选择夹1 = new QTabWidget(this);
    选择夹1->setObjectName(QStringLiteral("选择夹1"));
    m_income = new RecordListModel(LedgerColumns(), QStringLiteral("rowid"), this);
    m_refunds = new RecordListModel(LedgerColumns(), QStringLiteral("rowid"), this);
    超级列表框1 = new ListView(选择夹1, QStringLiteral("超级列表框1"), m_income, ListHeader::Titles);
    超级列表框2 = new ListView(选择夹1, QStringLiteral("超级列表框2"), m_refunds, ListHeader::Titles);
    for (ListView *list : {超级列表框1, 超级列表框2}) {
        list->setAlternatingRowColors(true);
        FitLedgerColumns(list);
    }
    选择夹1->addTab(超级列表框1, QStringLiteral("入账"));
    选择夹1->addTab(超级列表框2, QStringLiteral("退费"));

    // Two buttons of the window's design that lie outside its visible area
    // and do nothing.
    系统设置按钮 = new QPushButton(QStringLiteral("系统设置"), this);
    系统设置按钮->setObjectName(QStringLiteral("系统设置按钮"));
    系统设置按钮->hide();
    退出系统按钮 = new QPushButton(QStringLiteral("退出系统"), this);
    退出系统按钮->setObjectName(QStringLiteral("退出系统按钮"));
    退出系统按钮->hide();

    auto *classRow = new QHBoxLayout;
    classRow->addWidget(new QLabel(QStringLiteral("请选择班级："), this));
    classRow->addWidget(查看班级名组合框);
    classRow->addStretch(1);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(横幅标签);
    layout->addLayout(classRow);
    layout->addWidget(选择夹1, 1);

    connect(查看班级名组合框, &QComboBox::activated, this, [this] { OnFinanceClassSelected(); });
    // A page shows the records of the class chosen as soon as it is turned to.
    connect(选择夹1, &QTabWidget::currentChanged, this, [this] { OnFinanceClassSelected(); });
    RefreshOnChange(this, {DataKind::Classes, DataKind::FeePayments},
                    [this](const DataChanges &) { RefreshFromStore(); });

    OnFinanceCreated();
}

void FinanceWindow::OnFinanceCreated()
{
    const LoadedClasses classes = LoadClassCombo(查看班级名组合框);
    if (!classes.Any()) {
        if (classes.Failed())
            ShowClassReadFailed();
        else
            ShowMessage(QStringLiteral("目前没有班级数据！请先进行校务设置！"));
        return;
    }
    // The first class is chosen: show its income at once.
    LoadIncomeRecords();
}

void FinanceWindow::OnFinanceClassSelected()
{
    if (选择夹1->currentIndex() == 0)
        LoadIncomeRecords();
    else
        LoadRefundRecords();
}

void FinanceWindow::RefreshFromStore()
{
    if (查看班级名组合框->count() == 0)
        return;
    (void)ReloadClassComboKeepingShown(查看班级名组合框);
    // Each page follows the data of the class it lists; a page whose class
    // is gone lists the class the combo shows now.
    const QString shown = 查看班级名组合框->currentText();
    for (const auto &[kind, model, className] : {std::tuple{LedgerKind::Income, m_income, &m_incomeClass},
                                                 std::tuple{LedgerKind::Refund, m_refunds, &m_refundClass}}) {
        if (className->isEmpty())
            continue;
        if (查看班级名组合框->findText(*className) < 0) {
            *className = shown;
            model->Reset(ReadLedgerRows(kind, shown));
        } else {
            model->Update(ReadLedgerRows(kind, *className));
        }
    }
}

void FinanceWindow::LoadIncomeRecords()
{
    LoadLedger(LedgerKind::Income, 超级列表框1);
}

void FinanceWindow::LoadRefundRecords()
{
    LoadLedger(LedgerKind::Refund, 超级列表框2);
}

void FinanceWindow::LoadLedger(LedgerKind kind, ListView *list)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QString className = 查看班级名组合框->currentText();
    (kind == LedgerKind::Income ? m_incomeClass : m_refundClass) = className;
    list->Model()->Reset(ReadLedgerRows(kind, className));
    FitLedgerColumns(list);
    QApplication::restoreOverrideCursor();
    list->setFocus();
}

void OpenFinanceWindow()
{
    ExecWithAdministratorRight<FinanceWindow>();
}
