/*
 * A dialog that edits the title, the pay month and the seven item names of the salary table shown.
 * The constructor builds and wires the widgets, then fills them from the page: the title from the
 * page's title label and the item names from row 1 of the sheet. OK writes the title to the
 * configuration first. Only if that succeeds does it update the page's labels and row 1 and
 * accept. The dialog never saves the sheet itself; the page does that after the dialog returns.
 */
#include "SalarySettingsWindow.h"

#include "SalaryPage.h"
#include "SalaryTable.h"
#include "core/Configuration.h"
#include "platform/Gbk.h"
#include "platform/IniFile.h"
#include "platform/ui/DialogKeys.h"
#include "platform/ui/GbkInput.h"
#include "platform/ui/MessageBox.h"

#include <QComboBox>
#include <QDate>
#include <QEvent>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

QLineEdit *MakeBox(QWidget *parent, const QString &name, int width)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(name);
    LimitGbkInput(edit, 0);
    // A width of 0 leaves the box free to stretch, which the title box uses.
    if (width > 0)
        edit->setFixedWidth(width);
    return edit;
}

} // namespace

SalarySettingsWindow::SalarySettingsWindow(SalaryPage *page, QWidget *parent) : QDialog(parent), m_page(page)
{
    KeepEnterFromButtons(this);
    setObjectName(QStringLiteral("SalarySettingsWindow"));
    setWindowTitle(QStringLiteral("工资管理设置"));

    标签1 = new QLabel(this);
    标签1->setObjectName(QStringLiteral("标签1"));
    标签1->setTextFormat(Qt::PlainText);
    QFont headingFont = 标签1->font();
    headingFont.setBold(true);
    标签1->setFont(headingFont);

    工资表标题编辑框 = MakeBox(this, QStringLiteral("工资表标题编辑框"), 0);
    年份组合框 = new QComboBox(this);
    年份组合框->setObjectName(QStringLiteral("年份组合框"));
    月份组合框 = new QComboBox(this);
    月份组合框->setObjectName(QStringLiteral("月份组合框"));
    for (int month = 1; month <= 12; ++month)
        月份组合框->addItem(QStringLiteral("%1月份").arg(month));

    auto *titleLine = new QHBoxLayout;
    titleLine->addWidget(new QLabel(QStringLiteral("工资表标题："), this));
    titleLine->addWidget(工资表标题编辑框, 1);
    titleLine->addSpacing(12);
    titleLine->addWidget(new QLabel(QStringLiteral("发工资月份："), this));
    titleLine->addWidget(年份组合框);
    titleLine->addWidget(月份组合框);

    auto *items = new QHBoxLayout;
    items->setSpacing(3);
    for (int i = 0; i < 7; ++i) {
        // Box i edits column SalaryFirstItemColumn + i of row 1. The 实发工资 label after them is
        // fixed text and cannot be edited.
        工资项目编辑框[size_t(i)] = MakeBox(this, QStringLiteral("工资项目编辑框%1").arg(i + 1), 78);
        工资项目编辑框[size_t(i)]->setAlignment(Qt::AlignCenter);
        items->addWidget(工资项目编辑框[size_t(i)]);
    }
    auto *net = new QLabel(QStringLiteral("实发工资"), this);
    net->setAlignment(Qt::AlignCenter);
    net->setFixedWidth(78);
    items->addWidget(net);

    确定按钮 = new QPushButton(QStringLiteral("确 定"), this);
    确定按钮->setObjectName(QStringLiteral("确定按钮"));
    取消按钮 = new QPushButton(QStringLiteral("取 消"), this);
    取消按钮->setObjectName(QStringLiteral("取消按钮"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(确定按钮);
    buttons->addWidget(取消按钮);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 6, 8, 6);
    layout->setSpacing(4);
    layout->addWidget(标签1);
    layout->addLayout(titleLine);
    layout->addLayout(items);
    layout->addLayout(buttons);

    // These boxes select their text on focus; see eventFilter.
    工资表标题编辑框->installEventFilter(this);
    for (QLineEdit *edit : 工资项目编辑框)
        edit->installEventFilter(this);
    connect(年份组合框, &QComboBox::activated, this, [this] { OnSalarySettingsYearSelected(); });
    connect(月份组合框, &QComboBox::activated, this, [this] { OnSalarySettingsMonthSelected(); });
    connect(确定按钮, &QPushButton::clicked, this, [this] { OnSalarySettingsOkClicked(); });
    connect(取消按钮, &QPushButton::clicked, this, [this] { OnSalarySettingsCancelClicked(); });

    OnSalarySettingsCreated();
}

void SalarySettingsWindow::OnSalarySettingsCreated()
{
    setFixedHeight(145);
    标签1->setText(QStringLiteral("设置修改 ") + m_page->ShownTableKey() + QStringLiteral(" 的工资项目名称"));
    const QDate today = QDate::currentDate();
    年份组合框->clear();
    // Ten years, from four before the current year to five after. With current year Y, index 4 is
    // Y.
    for (int year = today.year() - 4; year <= today.year() + 5; ++year)
        年份组合框->addItem(QStringLiteral("%1年").arg(year));
    年份组合框->setCurrentIndex(4);
    月份组合框->setCurrentIndex(today.month() - 1);
    // The box starts with whatever the label shows, which may be the fallback title.
    工资表标题编辑框->setText(m_page->工资表标题标签->text());
    const Sheet &sheet = m_page->SalarySheet();
    for (int i = 0; i < 7; ++i)
        工资项目编辑框[size_t(i)]->setText(sheet.GetCellText(1, SalaryFirstItemColumn + i));
    工资表标题编辑框->setFocus();
    工资表标题编辑框->selectAll();
}

void SalarySettingsWindow::OnSalarySettingsOkClicked()
{
    const QString title = 工资表标题编辑框->text();
    // The title is written to the configuration first. If that fails, the dialog stays open and
    // the page is left unchanged.
    if (!WriteSalaryTableTitle(m_page->ShownTableKey(), title)) {
        ShowMessage(QStringLiteral("保存工资表标题失败！"), QStringLiteral("错误"), MessageIcon::Stop);
        return;
    }
    m_page->工资表标题标签->setText(title);
    // Gives a label such as "…年3月份", the same form as PayMonthText. The sheet is not touched by
    // this.
    m_page->工资日期标签->setText(年份组合框->currentText() + 月份组合框->currentText());
    Sheet &sheet = m_page->SalarySheet();
    // The item names go into row 1 of the page's sheet. The page's save after the dialog closes
    // writes them to the file.
    for (int i = 0; i < 7; ++i)
        sheet.SetCellText(1, SalaryFirstItemColumn + i, 工资项目编辑框[size_t(i)]->text());
    accept();
}

void SalarySettingsWindow::OnSalarySettingsCancelClicked()
{
    reject();
}

void SalarySettingsWindow::OnSalarySettingsYearSelected()
{
    // Choosing a year moves the focus on to the month.
    月份组合框->setFocus();
}

void SalarySettingsWindow::OnSalarySettingsMonthSelected()
{
    // Choosing a month moves the focus on to the first item box.
    工资项目编辑框[0]->setFocus();
}

bool SalarySettingsWindow::eventFilter(QObject *watched, QEvent *event)
{
    // A box that gets the focus shows its whole text selected; the selection
    // waits until a mouse click has placed the caret.
    if (event->type() == QEvent::FocusIn) {
        // A zero-delay timer with the edit as context runs after this event has been handled, and
        // it is dropped if the edit is destroyed first.
        if (auto *edit = qobject_cast<QLineEdit *>(watched))
            QTimer::singleShot(0, edit, [edit] { edit->selectAll(); });
    }
    return QDialog::eventFilter(watched, event);
}
