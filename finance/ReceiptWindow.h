#pragma once
// 打印收据: the fee receipt of the child shown in the child edit window, on a
// sheet with its print preview. Nothing is stored.
#include "ReceiptLayout.h"
#include "platform/Sheet.h"

#include <QDialog>

class QPushButton;
class SheetView;

// Puts the receipt on `sheet` (rows and columns of the sheet count from 1):
// size, row heights, column widths, merges, fonts, alignments, the lines of
// the fee table, texts and page settings.
void ApplyReceiptSheet(const ReceiptSheet &receipt, Sheet &sheet);

class ReceiptWindow : public QDialog
{
    Q_OBJECT
public:
    // `editable`: the cells may be corrected before printing.
    explicit ReceiptWindow(const ReceiptInput &input, bool editable, QWidget *parent = nullptr);

    void OnReceiptPreviewClicked();
    void OnReceiptExitClicked();

    const Sheet &ReceiptSheetData() const { return m_sheet; }

    SheetView *高级表格1 = nullptr; // the receipt itself, a sheet filled from the child and the fees
    QPushButton *按钮1 = nullptr;   // "打印预览": the sheet's print preview, where the user prints
    QPushButton *按钮2 = nullptr;   // "退出": closes the window

private:
    Sheet m_sheet;
};

// 打印收据 of the child edit window: builds the receipt from the fees of the
// child's class (`fees`), the fee names file and the child shown, and opens it modeless with `owner`
// (the window it is opened from) as its parent, so that it takes input while
// that window runs modal. The cells are editable only with the administrator
// right. The window deletes itself when closed.
ReceiptWindow *OpenReceiptWindow(const QString &childName, const QString &className,
                                 const std::optional<QDate> &entryDate, const std::optional<QDate> &paidUpDate,
                                 const ClassFees &fees, QWidget *owner);
