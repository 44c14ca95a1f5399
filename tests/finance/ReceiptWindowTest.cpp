/*
 * Tests the receipt window against the receipt layout. Each test opens the window for one fixed
 * child, class, entry date and paid-up date with given fees, then builds the receipt sheet again
 * from the same input through the layout and compares the two cell by cell. The other tests cover
 * a missing fee names file with four-figure amounts, editing tied to the administrator right, and
 * the print preview and PDF output. The helpers above the test class keep the window's input and
 * the layout's input identical.
 */
#include "finance/ReceiptWindow.h"
#include "FinanceFixture.h"
#include "common/TestRegistry.h"
#include "common/TryWait.h"
#include "finance/ClassFees.h"
#include "finance/FeeNamesFile.h"
#include "finance/ReceiptLayout.h"
#include "platform/ui/PrintDialogs.h"
#include "platform/ui/SheetView.h"

#include <QPointer>
#include <QPrintPreviewDialog>
#include <QPushButton>

namespace {

// Builds a ClassFees whose four amounts are the arguments in order, matching the four fee rows of
// the receipt.
ClassFees Fees(qint64 a, qint64 b, qint64 c, qint64 d)
{
    ClassFees fees;
    fees.Amounts = {a, b, c, d};
    return fees;
}

// Both dates are shared by the window opener and the layout helper, so any difference the
// comparison finds comes from the window and not from its input.
const QDate Entry(2023, 9, 1);
const QDate PaidUp(2024, 1, 31);

// With the default null owner the window has no parent, so the tests that use it must delete it
// themselves.
ReceiptWindow *OpenForLiXiaoming(const ClassFees &fees, QWidget *owner = nullptr)
{
    return OpenReceiptWindow(QStringLiteral("李小明"), QStringLiteral("小一班"), Entry, PaidUp, fees, owner);
}

// The receipt of 李小明 as its layout builds it, from the same input.
ReceiptSheet ReceiptOfLiXiaoming(const ClassFees &fees)
{
    return BuildReceiptSheet(
        CurrentReceiptInput(QStringLiteral("李小明"), QStringLiteral("小一班"), Entry, PaidUp, fees));
}

// Any ReceiptAlign other than Centre or Right maps to Left, so an alignment added later would be
// compared as Left.
CellAlignment SheetAlignment(ReceiptAlign align)
{
    return align == ReceiptAlign::Centre ? CellAlignment::Centre
        : align == ReceiptAlign::Right   ? CellAlignment::Right
                                         : CellAlignment::Left;
}

// `sheet` holds `receipt` cell for cell: every text, merged block, font,
// alignment and rule, and every row and column size.
void CompareWithReceipt(const Sheet &sheet, const ReceiptSheet &receipt)
{
    // Sheet rows and columns are counted from 1 and the receipt's from 0, hence the +1 on every
    // sheet call below.
    QCOMPARE(sheet.SheetRowCount(), kReceiptRows);
    QCOMPARE(sheet.SheetColumnCount(), kReceiptColumns);
    for (int row = 0; row < kReceiptRows; ++row)
        QCOMPARE(sheet.SheetRowHeight(row + 1), receipt.rowHeights[row]);
    for (int column = 0; column < kReceiptColumns; ++column)
        QCOMPARE(sheet.SheetColumnWidth(column + 1), receipt.columnWidths[column]);
    for (int row = 0; row < kReceiptRows; ++row) {
        for (int column = 0; column < kReceiptColumns; ++column) {
            // Names the failing cell in the message, because one failed check inside the double
            // loop is otherwise hard to place.
            const QByteArray at = QStringLiteral("row %1, column %2").arg(row).arg(column).toUtf8();
            const ReceiptBlock b = receipt.blockAt(row, column);
            // A merged block keeps its size and only its origin moves by one, e.g. receipt block
            // (2,0,1,4) must be sheet block (3,1,1,4).
            QVERIFY2(sheet.MergedBlockAt(row + 1, column + 1)
                         == (CellBlock{b.row + 1, b.column + 1, b.rows, b.columns}),
                     at.constData());
            QVERIFY2(sheet.GetCellText(row + 1, column + 1) == receipt.text(row, column), at.constData());
            const ReceiptFormat format = receipt.formatAt(row, column);
            const SheetCell &cell = sheet.Cell(row + 1, column + 1);
            QVERIFY2(cell.alignment == SheetAlignment(format.align), at.constData());
            // The factor 72/254 treats fontHeight as tenths of a millimetre (254 to the inch, 72
            // points to the inch), so 42 gives about 11.9 and passes for a 12-point format within
            // the half-point margin.
            QVERIFY2(qAbs(cell.fontHeight * 72.0 / 254.0 - format.pointSize) < 0.5, at.constData());
            // An empty font name in the format means the receipt sets no face, so the sheet's face
            // is not checked.
            if (!format.fontName.isEmpty())
                QVERIFY2(cell.fontName == format.fontName, at.constData());
            // Only whether a cell has any border bit is compared, not which sides are ruled.
            QVERIFY2((cell.borders != 0) == receipt.ruled.contains(row, column), at.constData());
        }
    }
}

} // namespace

class ReceiptWindowTest : public QObject
{
    Q_OBJECT
private slots:
    // The window shows the receipt's own sheet cell for cell: every text,
    // merged block, font, alignment and rule, and every row and column size.
    void receiptOnTheSheet()
    {
        FinanceFixture f;
        QVERIFY(WriteFeeNames(
            {QStringLiteral("学费"), QStringLiteral("管理费"), QStringLiteral("伙食费"), QStringLiteral("保教费")}));
        QDialog owner;
        // A QPointer lets the test see the window deleted after the close click without touching a
        // dangling pointer.
        QPointer<ReceiptWindow> w = OpenForLiXiaoming(Fees(380, 45, 5, 0), &owner);
        QCOMPARE(w->windowTitle(), QStringLiteral("打印收据"));
        QVERIFY(w->parentWidget() == &owner);
        QVERIFY(w->isWindow());
        // The window is a separate, non-modal window even though it has a parent.
        QVERIFY(!w->isModal());
        const Sheet &sheet = w->ReceiptSheetData();
        // The grid is bound to the window's own sheet object by address, so what is compared below
        // is what the grid shows.
        QCOMPARE(w->高级表格1->DataSource(), &sheet);

        // Built separately from the same fees, so the comparison cannot pass just because both
        // sides read the same object.
        const ReceiptSheet receipt = ReceiptOfLiXiaoming(Fees(380, 45, 5, 0));
        CompareWithReceipt(sheet, receipt);
        // What the window hands the receipt: the child, the fee names file
        // and the class's fees.
        QCOMPARE(receipt.text(2, 0), QStringLiteral("兹收到 李小明                      交来下列款项此据"));
        QCOMPARE(receipt.text(6, 0), QStringLiteral("学费"));
        // 380 + 45 + 5 + 0 = 430, written out in capital numerals as the total.
        QCOMPARE(receipt.text(11, 0), QStringLiteral("共计人民币（大写）：肆佰叁拾元整"));

        // The check is repeated until the pointer is null, so closing with button 2 must end in
        // the window's deletion.
        QTest::mouseClick(w->按钮2, Qt::LeftButton);
        KG_TRY_VERIFY(w.isNull());
    }

    // Without a fee names file the receipt names no fee; amounts of four
    // places and their total still stand in their columns.
    void largeFeesAndMissingNames()
    {
        FinanceFixture f;
        // No fee names are written here, so the names file does not exist.
        QPointer<ReceiptWindow> w = OpenForLiXiaoming(Fees(1200, 45, 5, 0));
        const ReceiptSheet receipt = ReceiptOfLiXiaoming(Fees(1200, 45, 5, 0));
        CompareWithReceipt(w->ReceiptSheetData(), receipt);
        // Rows 6 to 9 of column 0 hold the four fee names; without the file each must be an empty
        // string.
        for (int row = 6; row <= 9; ++row)
            QCOMPARE(receipt.text(row, 0), QString());
        // 1200 + 45 + 5 + 0 = 1250, so a four-figure amount still gives a correct total in words.
        QCOMPARE(receipt.text(11, 0), QStringLiteral("共计人民币（大写）：壹仟贰佰伍拾元整"));
        delete w;
    }

    void cellsEditableOnlyForAdministrator_data()
    {
        QTest::addColumn<QString>("rights");
        QTest::addColumn<bool>("editable");
        // Only the rights string ending in 1 expects editable cells.
        QTest::newRow("administrator") << "0001" << true;
        QTest::newRow("no administrator right") << "1110" << false;
    }
    void cellsEditableOnlyForAdministrator()
    {
        QFETCH(QString, rights);
        QFETCH(bool, editable);
        FinanceFixture f(rights);
        QPointer<ReceiptWindow> w = OpenForLiXiaoming(Fees(380, 45, 5, 0));
        QCOMPARE(w->高级表格1->CellsEditable(), editable);
        // EditCurrentCell reports whether editing started at the cursor's cell, so it must follow
        // the same right as CellsEditable.
        w->高级表格1->SetTableCursor(12, 1);
        QCOMPARE(w->高级表格1->EditCurrentCell(), editable);
        delete w;
    }

    void previewAndPdf()
    {
        FinanceFixture f;
        QVERIFY(WriteFeeNames(
            {QStringLiteral("学费"), QStringLiteral("管理费"), QStringLiteral("伙食费"), QStringLiteral("保教费")}));
        QPointer<ReceiptWindow> w = OpenForLiXiaoming(Fees(380, 45, 5, 0));
        QString opened;
        // Records what opened as a modal during the click; it must be the print preview dialog,
        // and no message may be shown.
        FinanceFixture::openedModalTitle([&] { QTest::mouseClick(w->按钮1, Qt::LeftButton); }, &opened);
        QCOMPARE(opened, QStringLiteral("QPrintPreviewDialog"));
        QVERIFY(f.messages.texts().isEmpty());

        // The PDF carries the receipt's texts in its text layer.
        const QString pdf = f.run.file(QStringLiteral("receipt.pdf"));
        // The PDF is written straight from the window's sheet, separately from the preview dialog.
        QVERIFY(WriteSheetPdf(w->ReceiptSheetData(), pdf, QStringLiteral("收据")));
        QCOMPARE(PdfPageCount(pdf), 1);
        const QString text = PdfText(pdf);
        // A null text means the text extraction tool could not be run, not that the PDF is empty.
        QVERIFY2(!text.isNull(), "pdftotext did not run");
        // Checks the child, the first and last fee names, the amount total and the total in words.
        for (const QString &expected : {QStringLiteral("李小明"), QStringLiteral("学费"), QStringLiteral("保教费"),
                                        QStringLiteral("430元"), QStringLiteral("共计人民币（大写）：肆佰叁拾元整")})
            QVERIFY2(text.contains(expected), qPrintable(expected + QStringLiteral(" in ") + text));
        delete w;
    }
};

KG_TEST(ReceiptWindowTest)
#include "ReceiptWindowTest.moc"
