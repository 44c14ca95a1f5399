/*
 * Edits the fee amounts of one class and the fee names shared by all classes, as one record of
 * eight values. Amounts are at indexes 0-3 and names at 4-7, in ShownValues, ReadStoredValues,
 * FieldCaptions and ShowValues alike. m_fields keeps the values last loaded, so that a refresh
 * after a change elsewhere to classes or fees, and a save, can tell edits made here from changes
 * in the store. m_loadedClass names the class those amounts belong to. Saving checks every box
 * first, then writes only the fields FieldsToWrite returns: amounts through SaveClassFees, names
 * through the fee names file. It then reloads from the store.
 */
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
#include <algorithm>

namespace {

// Shown when the class combo loads without error but holds no class.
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
        // The name limit counts GBK bytes, not characters.
        LimitGbkInput(NameBox(item), kFeeNameMaxBytes);
        AmountBox(item)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // 12 characters leave room for any amount ParseFeeAmount may accept, plus spaces.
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

    // activated fires only on a user's choice, so reloading the combo in code starts no load of
    // its own.
    connect(查看班级名组合框, &QComboBox::activated, this, [this] { OnTuitionSettingsClassSelected(); });
    connect(按钮1, &QPushButton::clicked, this, [this] { OnTuitionSettingsSaveClicked(); });
    // A change elsewhere to classes or fees runs RefreshFromStore while the window is open.
    RefreshOnChange(this, {DataKind::Classes, DataKind::Fees}, [this](const DataChanges &) { RefreshFromStore(); });

    // Runs after the connections, so the first fill uses the same paths as later ones.
    OnTuitionSettingsCreated();
}

// item counts from 1 to 4. 编辑框1-4 hold the amounts.
QLineEdit *TuitionSettingsWindow::AmountBox(int item) const
{
    QLineEdit *const boxes[] = {编辑框1, 编辑框2, 编辑框3, 编辑框4};
    return boxes[item - 1];
}

// item counts from 1 to 4. 编辑框5-8 hold the names.
QLineEdit *TuitionSettingsWindow::NameBox(int item) const
{
    QLineEdit *const boxes[] = {编辑框5, 编辑框6, 编辑框7, 编辑框8};
    return boxes[item - 1];
}

QString TuitionSettingsWindow::ChosenClass() const
{
    const int index = 查看班级名组合框->currentIndex();
    // Empty when the combo has no current item, for example when there are no classes.
    return index < 0 ? QString() : 查看班级名组合框->itemText(index);
}

void TuitionSettingsWindow::OnTuitionSettingsCreated()
{
    // The order matters: classes first so that a class is chosen, then its amounts, then the
    // shared names. Even after a failure or an empty list the other two loads still run.
    // LoadTuitionSettingsFees then returns at once when no class is chosen.
    const LoadedClasses classes = LoadClassCombo(查看班级名组合框);
    if (classes.Failed())
        ShowClassReadFailed();
    else if (!classes.Any())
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

namespace {

// An amount as its writer stores it: the number's digits; a text that is no
// amount stays as typed (trimmed), and is refused when saved.
QString StoredAmountText(const QString &text)
{
    qint64 amount = 0;
    // " 120 " becomes the number's text if ParseFeeAmount accepts it. "abc " stays as "abc".
    return ParseFeeAmount(text, &amount) ? QString::number(amount) : text.trimmed();
}

} // namespace

SqlValues TuitionSettingsWindow::ShownValues() const
{
    SqlValues values;
    for (int item = 1; item <= 4; ++item)
        values.append(StoredAmountText(AmountBox(item)->text()));
    for (int item = 1; item <= 4; ++item)
        values.append(NameBox(item)->text().trimmed());
    return values;
}

bool TuitionSettingsWindow::ReadStoredValues(const QString &className, SqlValues *values) const
{
    QStringList amounts;
    // On a read failure *values is left untouched and false is returned.
    if (!ReadClassFeeTexts(className, &amounts))
        return false;
    *values = TextValues(amounts) + TextValues(ReadFeeNames());
    return true;
}

QStringList TuitionSettingsWindow::FieldCaptions() const
{
    QStringList captions;
    for (int item = 1; item <= 4; ++item) {
        const QString name = NameBox(item)->text().trimmed();
        // An amount is captioned with its fee name as typed, such as "杂费", and falls back to
        // "第2项费用金额" when the name box is empty.
        captions.append(name.isEmpty() ? QStringLiteral("第%1项费用金额").arg(item) : name);
    }
    for (int item = 1; item <= 4; ++item)
        captions.append(QStringLiteral("第%1项费用名称").arg(item));
    return captions;
}

void TuitionSettingsWindow::ShowValues(const SqlValues &values)
{
    for (int item = 1; item <= 4; ++item) {
        for (QLineEdit *box : {AmountBox(item), NameBox(item)}) {
            // For item 2, the amount box takes index 1 and the name box index 5. value() gives an
            // empty text for an index the list does not reach.
            const QString text = values.value(box == AmountBox(item) ? item - 1 : item + 3).toString();
            // setText is skipped for unchanged text, which keeps that box's cursor and undo
            // history.
            if (box->text() != text)
                box->setText(text);
        }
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
        // On a read failure, m_loadedClass and the boxes keep the previous class.
        return;
    }
    // The amounts are those of the class; the names, shared by every class,
    // keep what was loaded and what the user typed.
    SqlValues loaded = m_fields.IsLoaded() ? m_fields.Stored() : ShownValues();
    SqlValues values = ShownValues();
    // The amounts of the new class replace both the baseline and the boxes. Typed names stay in
    // the boxes only.
    for (int item = 0; item < 4; ++item)
        loaded[item] = values[item] = texts.at(item);
    // Set only after a successful read, so that m_loadedClass always matches the amounts in
    // m_fields.
    m_loadedClass = className;
    m_fields.Load(loaded);
    ShowValues(values);
}

void TuitionSettingsWindow::LoadFeeNames()
{
    SqlValues values = ShownValues();
    const QStringList names = ReadFeeNames();
    // The file's names replace both the baseline and the boxes at indexes 4-7. The shown amounts
    // become the baseline amounts.
    for (int item = 0; item < 4; ++item)
        values[item + 4] = names.value(item);
    m_fields.Load(values);
    ShowValues(values);
}

void TuitionSettingsWindow::RefreshFromStore()
{
    SqlValues stored;
    // This also covers the first fill, when m_loadedClass is still empty and a class has since
    // appeared.
    if (!ReloadClassComboKeepingShown(查看班级名组合框) || ChosenClass() != m_loadedClass) {
        // The class shown is gone: the boxes show the class now chosen.
        LoadTuitionSettingsFees();
    }
    // No class loaded or a failed read leaves the boxes untouched. Otherwise m_fields.Refresh gets
    // the shown and stored values, and its result is shown.
    if (!m_loadedClass.isEmpty() && ReadStoredValues(m_loadedClass, &stored))
        ShowValues(m_fields.Refresh(ShownValues(), stored));
}

void TuitionSettingsWindow::OnTuitionSettingsSaveClicked()
{
    ClassFees fees;
    // Every amount box must parse, even one the user did not change. fees.Amounts is filled here,
    // and filled again from saved below when amounts are written.
    for (int item = 1; item <= 4; ++item) {
        if (!ParseFeeAmount(AmountBox(item)->text(), &fees.Amounts[item - 1])) {
            ShowMessage(QStringLiteral("  费用金额必须是0至%1之间的整数！  ").arg(kMaxFeeAmount));
            AmountBox(item)->setFocus();
            AmountBox(item)->selectAll();
            return;
        }
    }
    for (int item = 1; item <= 4; ++item) {
        if (GbkByteLength(NameBox(item)->text().trimmed()) > kFeeNameMaxBytes) {
            // A Chinese character takes two GBK bytes, hence the limit halved in the message.
            ShowMessage(QStringLiteral("  费用名称不能超过%1个汉字！  ").arg(kFeeNameMaxBytes / 2));
            NameBox(item)->setFocus();
            return;
        }
    }

    // Only what was changed here is written: an amount or name changed
    // elsewhere since it was loaded stays, unless the user changed it too
    // and agrees to overwrite it.
    SqlValues stored;
    // The current store is needed to compare against the baseline in m_fields.
    if (!ReadStoredValues(m_loadedClass, &stored)) {
        ShowMessage(QStringLiteral("保存数据失败！"));
        return;
    }
    const SqlValues now = ShownValues();
    // Returns the indexes, from 0 to 7, of the fields to write. An empty result means nothing is
    // saved.
    const QVector<int> fields = FieldsToWrite(m_fields, now, stored, FieldCaptions(), this);
    if (fields.isEmpty()) {
        ReportNothingSaved(this);
        return;
    }
    // Fields that are not chosen keep the store's value. If only the second amount changed, fields
    // is {1}, and only saved[1] takes the shown text.
    SqlValues saved = stored;
    for (int i : fields)
        saved[i] = now.at(i);
    // Indexes 0-3 are amounts and 4-7 are names, and each group is written only when one of its
    // fields was chosen.
    const bool amountsChanged = std::any_of(fields.begin(), fields.end(), [](int i) { return i < 4; });
    const bool namesChanged = std::any_of(fields.begin(), fields.end(), [](int i) { return i >= 4; });
    bool written = true;
    if (amountsChanged) {
        for (int item = 0; item < 4; ++item) {
            // A class without a fee row stores 0 for an amount not typed.
            if (!ParseFeeAmount(saved.at(item).toString(), &fees.Amounts[item]))
                fees.Amounts[item] = 0;
        }
        // All four amounts of the class are written together, the unchosen ones as the store had
        // them.
        written = SaveClassFees(m_loadedClass, fees);
        ShowMessage(written ? QStringLiteral("修改数据已保存！") : QStringLiteral("保存数据失败！"));
    }
    if (namesChanged) {
        QStringList names;
        for (int item = 4; item < 8; ++item)
            names.append(saved.at(item).toString());
        if (WriteFeeNames(names)) {
            ShowMessage(QStringLiteral("保存费用名称成功！"));
        } else {
            written = false;
            ShowMessage(QStringLiteral("保存费用名称失败！"), QStringLiteral("错误"), MessageIcon::Stop);
        }
    }
    // The boxes show what is stored from here on, as it was stored.
    if (written && ReadStoredValues(m_loadedClass, &stored)) {
        m_fields.Load(stored);
        ShowValues(stored);
    }
}

void OpenTuitionSettingsWindow()
{
    ExecWithAdministratorRight<TuitionSettingsWindow>();
}

void RegisterTuitionSettingsOpener()
{
    // The widget the handler is given is not used, and the window opens without an owner.
    SetSchoolSettingsFeesHandler([](QWidget *) { OpenTuitionSettingsWindow(); });
}
