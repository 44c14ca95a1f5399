#include "TuitionSettingsWindow.h"

#include "ClassFees.h"
#include "FeeNamesFile.h"
#include "FinanceRights.h"
#include "core/DataRefresh.h"
#include "platform/Gbk.h"
#include "platform/ui/DialogKeys.h"
#include "platform/ui/GbkInput.h"
#include "platform/ui/MessageBox.h"
#include "school/SchoolSettingsWindow.h"
#include "widgets/ChangedElsewhere.h"
#include "widgets/ClassCombo.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

const QString kNoClassMessage = QStringLiteral("目前没有班级数据！请先进行校务设置！");

QLineEdit *MakeBox(QWidget *parent, const QString &name, const QString &text)
{
    auto *box = new QLineEdit(text, parent);
    box->setObjectName(name);
    return box;
}

} // namespace

TuitionSettingsWindow::TuitionSettingsWindow(QWidget *parent) : QDialog(parent)
{
    KeepEnterFromButtons(this);
    setWindowTitle(QStringLiteral("学费设置"));
    setObjectName(QStringLiteral("TuitionSettingsWindow"));

    标题标签 = new QLabel(QStringLiteral("设置各班级学费"), this);
    标题标签->setObjectName(QStringLiteral("标题标签"));
    QFont headingFont = 标题标签->font();
    headingFont.setPointSize(headingFont.pointSize() + 4);
    headingFont.setBold(true);
    标题标签->setFont(headingFont);
    标题标签->setAlignment(Qt::AlignCenter);

    查看班级名组合框 = new QComboBox(this);
    查看班级名组合框->setObjectName(QStringLiteral("查看班级名组合框"));
    查看班级名组合框->setMinimumWidth(160);

    分组框1 = new QGroupBox(this);
    分组框1->setObjectName(QStringLiteral("分组框1"));
    编辑框5 = MakeBox(分组框1, QStringLiteral("编辑框5"), QStringLiteral("学费"));
    编辑框6 = MakeBox(分组框1, QStringLiteral("编辑框6"), QStringLiteral("杂费"));
    编辑框7 = MakeBox(分组框1, QStringLiteral("编辑框7"), QStringLiteral("伙食费"));
    编辑框8 = MakeBox(分组框1, QStringLiteral("编辑框8"), QStringLiteral("保育费"));
    编辑框1 = MakeBox(分组框1, QStringLiteral("编辑框1"), QString());
    编辑框2 = MakeBox(分组框1, QStringLiteral("编辑框2"), QString());
    编辑框3 = MakeBox(分组框1, QStringLiteral("编辑框3"), QString());
    编辑框4 = MakeBox(分组框1, QStringLiteral("编辑框4"), QString());
    auto *grid = new QGridLayout(分组框1);
    // Tab runs as the rows read: each fee's name, then its amount.
    for (int item = 1; item <= 4; ++item) {
        if (item > 1)
            setTabOrder(AmountBox(item - 1), NameBox(item));
        setTabOrder(NameBox(item), AmountBox(item));
    }
    for (int item = 1; item <= 4; ++item) {
        LimitGbkInput(NameBox(item), kFeeNameMaxBytes);
        AmountBox(item)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        AmountBox(item)->setMaxLength(12);
        grid->addWidget(NameBox(item), item - 1, 0);
        grid->addWidget(AmountBox(item), item - 1, 1);
        grid->addWidget(new QLabel(QStringLiteral("元"), 分组框1), item - 1, 2);
    }

    按钮1 = new QPushButton(QStringLiteral("保存"), this);
    按钮1->setObjectName(QStringLiteral("按钮1"));

    auto *classRow = new QHBoxLayout;
    classRow->addWidget(new QLabel(QStringLiteral("请选择班级："), this));
    classRow->addWidget(查看班级名组合框, 1);
    auto *buttonRow = new QHBoxLayout;
    buttonRow->addStretch(1);
    buttonRow->addWidget(按钮1);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(标题标签);
    layout->addLayout(classRow);
    layout->addWidget(分组框1);
    layout->addLayout(buttonRow);

    connect(查看班级名组合框, &QComboBox::activated, this, [this] { OnTuitionSettingsClassSelected(); });
    connect(按钮1, &QPushButton::clicked, this, [this] { OnTuitionSettingsSaveClicked(); });
    RefreshOnChange(this, {DataKind::Classes, DataKind::Fees}, [this](const DataChange &) { RefreshFromStore(); });

    OnTuitionSettingsCreated();
}

QLineEdit *TuitionSettingsWindow::AmountBox(int item) const
{
    QLineEdit *const boxes[] = {编辑框1, 编辑框2, 编辑框3, 编辑框4};
    return boxes[item - 1];
}

QLineEdit *TuitionSettingsWindow::NameBox(int item) const
{
    QLineEdit *const boxes[] = {编辑框5, 编辑框6, 编辑框7, 编辑框8};
    return boxes[item - 1];
}

QString TuitionSettingsWindow::ChosenClass() const
{
    const int index = 查看班级名组合框->currentIndex();
    return index < 0 ? QString() : 查看班级名组合框->itemText(index);
}

void TuitionSettingsWindow::OnTuitionSettingsCreated()
{
    if (!LoadClassCombo(查看班级名组合框))
        ShowMessage(kNoClassMessage);
    LoadTuitionSettingsFees();
    LoadFeeNames();
}

void TuitionSettingsWindow::OnTuitionSettingsClassSelected()
{
    // The class already shown keeps what was typed.
    if (ChosenClass() == m_loadedClass)
        RefreshFromStore();
    else
        LoadTuitionSettingsFees();
}

QStringList TuitionSettingsWindow::ShownAmounts() const
{
    QStringList texts;
    for (int item = 1; item <= 4; ++item)
        texts.append(AmountBox(item)->text());
    return texts;
}

QStringList TuitionSettingsWindow::ShownNames() const
{
    QStringList names;
    for (int item = 1; item <= 4; ++item)
        names.append(NameBox(item)->text());
    return names;
}

void TuitionSettingsWindow::ShowAmounts(const QStringList &texts)
{
    for (int item = 1; item <= 4; ++item) {
        if (AmountBox(item)->text() != texts.value(item - 1))
            AmountBox(item)->setText(texts.value(item - 1));
    }
}

void TuitionSettingsWindow::ShowNames(const QStringList &names)
{
    for (int item = 1; item <= 4; ++item) {
        if (NameBox(item)->text() != names.value(item - 1))
            NameBox(item)->setText(names.value(item - 1));
    }
}

void TuitionSettingsWindow::LoadTuitionSettingsFees()
{
    const QString className = ChosenClass();
    if (className.isEmpty())
        return;
    QStringList texts;
    if (!ReadClassFeeTexts(className, &texts)) {
        ShowMessage(QStringLiteral("    读取费用列表失败！   "), QStringLiteral("错误"), MessageIcon::Stop);
        return;
    }
    m_loadedClass = className;
    m_amounts.Load(texts);
    ShowAmounts(texts);
}

void TuitionSettingsWindow::LoadFeeNames()
{
    const QStringList names = ReadFeeNames();
    m_names.Load(names);
    ShowNames(names);
}

void TuitionSettingsWindow::RefreshFromStore()
{
    QStringList texts;
    if (!ReloadClassComboKeepingShown(查看班级名组合框) || ChosenClass() != m_loadedClass) {
        // The class shown is gone: the boxes show the class now chosen.
        m_loadedClass = ChosenClass();
        if (!m_loadedClass.isEmpty() && ReadClassFeeTexts(m_loadedClass, &texts)) {
            m_amounts.Load(texts);
            ShowAmounts(texts);
        }
    } else if (ReadClassFeeTexts(m_loadedClass, &texts)) {
        ShowAmounts(m_amounts.Refresh(ShownAmounts(), texts));
    }
    ShowNames(m_names.Refresh(ShownNames(), ReadFeeNames()));
}

void TuitionSettingsWindow::OnTuitionSettingsSaveClicked()
{
    ClassFees fees;
    for (int item = 1; item <= 4; ++item) {
        if (!ParseFeeAmount(AmountBox(item)->text(), &fees.Amounts[item - 1])) {
            ShowMessage(QStringLiteral("  费用金额必须是0至%1之间的整数！  ").arg(kMaxFeeAmount));
            AmountBox(item)->setFocus();
            AmountBox(item)->selectAll();
            return;
        }
    }
    QStringList names;
    for (int item = 1; item <= 4; ++item) {
        const QString name = NameBox(item)->text();
        if (GbkByteLength(name.trimmed()) > kFeeNameMaxBytes) {
            ShowMessage(QStringLiteral("  费用名称不能超过%1个汉字！  ").arg(kFeeNameMaxBytes / 2));
            NameBox(item)->setFocus();
            return;
        }
        names.append(name);
    }

    // Only what was changed here is written: an amount or name changed
    // elsewhere since it was loaded stays, unless the user changed it too
    // and agrees to overwrite it.
    QStringList storedAmounts;
    if (!ReadClassFeeTexts(m_loadedClass, &storedAmounts)) {
        ShowMessage(QStringLiteral("保存数据失败！"));
        return;
    }
    const FieldMerge amounts = m_amounts.Merge(ShownAmounts(), storedAmounts);
    const FieldMerge merged = m_names.Merge(names, ReadFeeNames());
    if ((!amounts.conflicts.isEmpty() || !merged.conflicts.isEmpty()) && !ConfirmOverwriteChangedElsewhere(this))
        return;
    for (int item = 1; item <= 4; ++item) {
        // A field left as loaded takes the stored amount; an empty one is 0.
        if (!ParseFeeAmount(amounts.values.value(item - 1), &fees.Amounts[item - 1]))
            fees.Amounts[item - 1] = 0;
    }
    names.clear();
    for (const QString &name : merged.values)
        names.append(name.trimmed());

    if (SaveClassFees(m_loadedClass, fees))
        ShowMessage(QStringLiteral("修改数据已保存！"));
    else
        ShowMessage(QStringLiteral("保存数据失败！"));

    if (WriteFeeNames(names))
        ShowMessage(QStringLiteral("保存费用名称成功！"));
    else
        ShowMessage(QStringLiteral("保存费用名称失败！"), QStringLiteral("错误"), MessageIcon::Stop);
}

void OpenTuitionSettingsWindow()
{
    ExecWithAdministratorRight<TuitionSettingsWindow>();
}

void RegisterTuitionSettingsOpener()
{
    SetSchoolSettingsFeesHandler([](QWidget *) { OpenTuitionSettingsWindow(); });
}
