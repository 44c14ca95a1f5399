/*
 * Puts a ReceiptSheet on a Sheet and shows it in a dialog. ApplyReceiptSheet moves every 0-based
 * receipt coordinate to the sheet's 1-based one. It sets the size, dimensions, merges, formats,
 * borders, texts and the page. ReceiptWindow fills m_sheet once in its constructor before the
 * SheetView gets it as data source, and the preview button hands that sheet to the print preview.
 * OpenReceiptWindow builds the input, makes the cells editable only with the administrator right,
 * and shows the window modeless.
 */
#include "ReceiptWindow.h"

#include "core/Rights.h"
#include "platform/ui/DialogKeys.h"
#include "platform/ui/PrintDialogs.h"
#include "platform/ui/SheetView.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

namespace {

// Point sizes of the receipt as em heights in 0.1 mm.
int FontHeight(int pointSize)
{
    // One point is 1/72 inch, which is 254/72 tenths of a mm. 24 pt gives 84.67, rounded to 85. 18
    // pt gives 63.5, which lround takes to 64.
    return int(std::lround(pointSize * 254.0 / 72.0));
}

CellAlignment SheetAlignment(ReceiptAlign align)
{
    // Left and any other value fall through to CellAlignment::Left.
    switch (align) {
    case ReceiptAlign::Centre: return CellAlignment::Centre;
    case ReceiptAlign::Right: return CellAlignment::Right;
    case ReceiptAlign::Left: break;
    }
    return CellAlignment::Left;
}

} // namespace

void ApplyReceiptSheet(const ReceiptSheet &receipt, Sheet &sheet)
{
    sheet.SetSheetSize(0, 0);
    sheet.SetSheetSize(kReceiptRows, kReceiptColumns);
    for (int row = 0; row < receipt.rowHeights.size(); ++row)
        sheet.SetSheetRowHeight(row + 1, receipt.rowHeights[row]);
    for (int column = 0; column < receipt.columnWidths.size(); ++column)
        sheet.SetSheetColumnWidth(column + 1, receipt.columnWidths[column]);
    for (const ReceiptBlock &b : receipt.merges)
        sheet.MergeCells(b.row + 1, b.column + 1, b.rows, b.columns);
    // Formats are applied in list order, the same order in which formatAt ranks them.
    for (const ReceiptFormat &f : receipt.formats) {
        const ReceiptBlock &b = f.block;
        // An empty font name sets no font, leaving the grid's default font.
        if (!f.fontName.isEmpty())
            sheet.SetCellFontName(b.row + 1, b.column + 1, b.rows, b.columns, f.fontName);
        sheet.SetCellFontSize(b.row + 1, b.column + 1, b.rows, b.columns, FontHeight(f.pointSize));
        sheet.SetCellAlignment(b.row + 1, b.column + 1, b.rows, b.columns, SheetAlignment(f.align));
    }
    const ReceiptBlock &r = receipt.ruled;
    // Only the ruled block, rows 4 to 10 across all columns, gets all its lines.
    sheet.SetCellBorders(r.row + 1, r.column + 1, r.rows, r.columns, BorderAll);
    for (auto it = receipt.texts.cbegin(); it != receipt.texts.cend(); ++it)
        sheet.SetCellText(it.key().first + 1, it.key().second + 1, it.value());

    // A4 portrait with margins that leave room for the 18 cm of the grid.
    PrintSettings page = sheet.PageSettings();
    page.PaperKind = 2;
    page.Orientation = 0;
    page.MarginLeft = page.MarginRight = 150;
    page.MarginTop = page.MarginBottom = 150;
    page.RowsPerPage = 0;
    sheet.SetPageSettings(page);
}

ReceiptWindow::ReceiptWindow(const ReceiptInput &input, bool editable, QWidget *parent) : QDialog(parent)
{
    KeepEnterFromButtons(this);
    setWindowTitle(QStringLiteral("打印收据"));
    setObjectName(QStringLiteral("ReceiptWindow"));

    // The sheet is complete before the view is given it.
    ApplyReceiptSheet(BuildReceiptSheet(input), m_sheet);

    高级表格1 = new SheetView(this);
    高级表格1->setObjectName(QStringLiteral("高级表格1"));
    高级表格1->SetDataSource(&m_sheet);
    // With editable false the receipt can only be previewed and printed as built.
    高级表格1->SetCellsEditable(editable);

    按钮1 = new QPushButton(QStringLiteral("打印预览"), this);
    按钮1->setObjectName(QStringLiteral("按钮1"));
    按钮2 = new QPushButton(QStringLiteral("退出"), this);
    按钮2->setObjectName(QStringLiteral("按钮2"));

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(按钮1);
    buttons->addWidget(按钮2);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(高级表格1, 1);
    layout->addLayout(buttons);
    resize(760, 600);

    connect(按钮1, &QPushButton::clicked, this, [this] { OnReceiptPreviewClicked(); });
    connect(按钮2, &QPushButton::clicked, this, [this] { OnReceiptExitClicked(); });
}

void ReceiptWindow::OnReceiptPreviewClicked()
{
    PreviewSheet(m_sheet, this);
}

void ReceiptWindow::OnReceiptExitClicked()
{
    // Closing also deletes the window when OpenReceiptWindow set WA_DeleteOnClose.
    close();
}

// The returned pointer is only valid until the window is closed, because it deletes itself then.
ReceiptWindow *OpenReceiptWindow(const QString &childName, const QString &className,
                                 const std::optional<QDate> &entryDate, const std::optional<QDate> &paidUpDate,
                                 const ClassFees &fees, QWidget *owner)
{
    auto *window = new ReceiptWindow(CurrentReceiptInput(childName, className, entryDate, paidUpDate, fees),
                                     HasRight(Right::Administrator), owner);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}
