/*
 * The 幼儿续费 dialog. The class combo 组合框1 feeds the child combo 组合框2, whose item data is 学号.
 * Choosing a child reads its stored 到期日期 into the read-only 入学日期框1. 按钮1 stores the date of 入学日期框2
 * after a rights check. m_listedClass records the class the child list was filled for, so choosing
 * that class again keeps the child. Changes to children, classes or renewals made elsewhere call
 * RefreshFromStore, which refills both combos while keeping what is shown.
 */
#include "FeeRenewalWindow.h"

#include "FeeRenewal.h"
#include "core/DataRefresh.h"
#include "core/Rights.h"
#include "platform/DateText.h"
#include "platform/ui/DialogKeys.h"
#include "platform/ui/MessageBox.h"
#include "widgets/ClassCombo.h"
#include "widgets/WindowPieces.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>

namespace {

QLabel *MakeLabel(QWidget *parent, const QString &text)
{
    auto *label = new QLabel(text, parent);
    // Plain text, so a text that looks like markup is shown as it stands.
    label->setTextFormat(Qt::PlainText);
    return label;
}

} // namespace

FeeRenewalWindow::FeeRenewalWindow(QWidget *parent) : QDialog(parent)
{
    KeepEnterFromButtons(this);
    setWindowTitle(QStringLiteral("幼儿续费"));
    setObjectName(QStringLiteral("FeeRenewalWindow"));

    组合框1 = new QComboBox(this);
    组合框1->setObjectName(QStringLiteral("组合框1"));
    组合框2 = new QComboBox(this);
    组合框2->setObjectName(QStringLiteral("组合框2"));
    入学日期框1 = MakeDateBox(this, QStringLiteral("入学日期框1"));
    // The box is empty until a child's stored date is read.
    入学日期框1->setValue(std::nullopt);
    // It shows the stored date; a new one is chosen in 入学日期框2.
    入学日期框1->setReadOnly(true);
    入学日期框1->setButtonSymbols(QAbstractSpinBox::NoButtons);
    入学日期框2 = MakeDateBox(this, QStringLiteral("入学日期框2"));
    // The amount label shows a fixed text that nothing in the window changes.
    标签6 = MakeLabel(this, QStringLiteral("22"));
    标签6->setObjectName(QStringLiteral("标签6"));
    按钮1 = new QPushButton(QStringLiteral("确认"), this);
    按钮1->setObjectName(QStringLiteral("按钮1"));

    auto *grid = new QGridLayout(this);
    grid->addWidget(MakeLabel(this, QStringLiteral("请选择班级：")), 0, 0);
    grid->addWidget(组合框1, 0, 1);
    grid->addWidget(MakeLabel(this, QStringLiteral("请选择幼儿：")), 1, 0);
    grid->addWidget(组合框2, 1, 1);
    grid->addWidget(MakeLabel(this, QStringLiteral("到期时间：")), 2, 0);
    grid->addWidget(入学日期框1, 2, 1);
    grid->addWidget(MakeLabel(this, QStringLiteral("续费至：")), 3, 0);
    grid->addWidget(入学日期框2, 3, 1);
    auto *amountRow = new QHBoxLayout;
    amountRow->addWidget(标签6);
    amountRow->addWidget(MakeLabel(this, QStringLiteral("元")));
    amountRow->addStretch(1);
    grid->addWidget(MakeLabel(this, QStringLiteral("缴费：")), 4, 0);
    grid->addLayout(amountRow, 4, 1);
    grid->addWidget(按钮1, 5, 1, Qt::AlignRight);
    grid->setColumnStretch(1, 1);
    resize(320, sizeHint().height());

    // activated fires only on the user's choice, not when the code refills a combo, so refilling
    // does not call these handlers again.
    connect(组合框1, &QComboBox::activated, this, [this] { OnFeeRenewalClassSelected(); });
    connect(组合框2, &QComboBox::activated, this, [this] { OnFeeRenewalChildSelected(); });
    connect(按钮1, &QPushButton::clicked, this, [this] { OnFeeRenewalConfirmClicked(); });
    RefreshOnChange(this, {DataKind::Children, DataKind::Classes, DataKind::Renewal},
                    [this](const DataChanges &) { RefreshFromStore(); });

    // Runs last, after the connections are made, so the first class's children are listed at once.
    OnFeeRenewalCreated();
}

void FeeRenewalWindow::OnFeeRenewalCreated()
{
    const LoadedClasses classes = LoadClassCombo(组合框1);
    // With no class, the child combo stays empty, and confirming then reports that no child is
    // chosen.
    if (!classes.Any()) {
        if (classes.Failed())
            ShowClassReadFailed();
        else
            ShowMessage(QStringLiteral("目前没有班级数据！请先进行校务设置！"));
        return;
    }
    // The first class is chosen: list its children at once.
    OnFeeRenewalClassSelected();
}

void FeeRenewalWindow::OnFeeRenewalClassSelected()
{
    // The class listed chosen again lists it afresh and keeps the child
    // shown; another class starts from its first child.
    const int index = 组合框2->currentIndex();
    const bool sameClass = 组合框1->currentText() == m_listedClass;
    // Example: with class A listed and child 12 shown, choosing A again keeps 12 if it is still in
    // A. Choosing B passes -1, which matches no item data, so B's first child is chosen.
    FillChildCombo(sameClass && index >= 0 ? 组合框2->itemData(index).toLongLong() : -1);
}

void FeeRenewalWindow::FillChildCombo(qint64 keepNumber)
{
    QList<QPair<qint64, QString>> children;
    // No return lies between here and the restore at the end, so the cursor is always restored.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Recorded before the query, so a failed query still counts as this class having been listed.
    m_listedClass = 组合框1->currentText();
    // On failure the combo is left empty and no message is shown.
    const bool read = QueryClassChildren(m_listedClass, &children);
    {
        // Blocking stops clearing and refilling from emitting index changes; the date is read
        // once, after the block ends.
        const QSignalBlocker block(组合框2);
        组合框2->clear();
        if (read) {
            for (const auto &child : children)
                组合框2->addItem(child.second, child.first);
        }
        const int kept = 组合框2->findData(keepNumber);
        // The kept child is chosen if found, otherwise the first child, or -1 when the list is
        // empty.
        组合框2->setCurrentIndex(kept >= 0 ? kept : (组合框2->count() > 0 ? 0 : -1));
    }
    QApplication::restoreOverrideCursor();
    OnFeeRenewalChildSelected();
}

void FeeRenewalWindow::RefreshFromStore()
{
    const int index = 组合框2->currentIndex();
    // The child is taken before the class combo is reloaded, because FillChildCombo clears the
    // child list.
    const qint64 shownChild = index >= 0 ? 组合框2->itemData(index).toLongLong() : -1;
    (void)ReloadClassComboKeepingShown(组合框1);
    // If the shown class changed, the kept 学号 stays chosen only when it is among the new class's
    // children.
    FillChildCombo(shownChild);
}

void FeeRenewalWindow::OnFeeRenewalChildSelected()
{
    QDate paidUp;
    const int index = 组合框2->currentIndex();
    // A failed read, a missing child or an invalid stored date all leave the box empty.
    if (index >= 0 && ReadChildPaidUpDate(组合框2->itemData(index).toLongLong(), &paidUp) && paidUp.isValid())
        入学日期框1->setValue(paidUp);
    else
        入学日期框1->setValue(std::nullopt);
    // It shows the stored date; a new one is chosen in 入学日期框2.
    入学日期框1->setReadOnly(true);
    入学日期框1->setButtonSymbols(QAbstractSpinBox::NoButtons);
}

void FeeRenewalWindow::OnFeeRenewalConfirmClicked()
{
    // Rights are checked before the selection and the date.
    if (!HasRight(Right::ChildrenData)) {
        ShowMessage(NoRightMessage());
        return;
    }
    const int index = 组合框2->currentIndex();
    if (index < 0) {
        ShowMessage(QStringLiteral("  请先选择要续费的幼儿！  "));
        return;
    }
    const std::optional<QDate> renewTo = 入学日期框2->value();
    if (!renewTo) {
        ShowMessage(QStringLiteral("  请选择续费到期的日期！  "));
        return;
    }
    // StoreChildPaidUpDate also announces the renewal, which reaches RefreshFromStore of every
    // open window that listens for it.
    if (!StoreChildPaidUpDate(组合框2->itemData(index).toLongLong(), *renewTo)) {
        ShowMessage(QStringLiteral("  保存续费日期失败！  "), QStringLiteral("错误"), MessageIcon::Stop);
        return;
    }
    // Shows the stored date without reading it back.
    入学日期框1->setValue(renewTo);
    ShowMessage(QStringLiteral("  已保存续费到期日期：") + DateText(*renewTo) + QStringLiteral("！  "));
}

FeeRenewalWindow *OpenFeeRenewalWindow()
{
    auto *window = new FeeRenewalWindow;
    // The window deletes itself when closed, so the returned pointer must not be used after that.
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}
