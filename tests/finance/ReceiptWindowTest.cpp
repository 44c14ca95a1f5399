#include "finance/ReceiptWindow.h"
#include "FinanceFixture.h"
#include "common/TestRegistry.h"
#include "finance/ClassFees.h"
#include "finance/FeeNamesFile.h"
#include "platform/ui/PrintDialogs.h"
#include "platform/ui/SheetView.h"

#include <QFile>
#include <QPointer>
#include <QPrintPreviewDialog>
#include <QPushButton>

namespace {

ClassFees Fees(qint64 a, qint64 b, qint64 c, qint64 d)
{
    ClassFees fees;
    fees.Amounts = {a, b, c, d};
    return fees;
}

// Columns 7 .. 14 of a sheet row (the place columns), "." for an empty cell.
QString PlaceColumns(const Sheet &sheet, int row)
{
    QString line;
    for (int column = 7; column <= 14; ++column) {
        const QString text = sheet.GetCellText(row, column);
        line += text.isEmpty() ? QStringLiteral(".") : text;
    }
    return line;
}

ReceiptWindow *OpenForLiXiaoming(const ClassFees &fees, QWidget *owner = nullptr)
{
    return OpenReceiptWindow(QStringLiteral("李小明"), QStringLiteral("小一班"), QDate(2023, 9, 1), QDate(2024, 1, 31),
                             fees, owner);
}

} // namespace

class ReceiptWindowTest : public QObject
{
    Q_OBJECT
private slots:
    void receiptOnTheSheet()
    {
        FinanceFixture f;
        QVERIFY(WriteFeeNames(
            {QStringLiteral("学费"), QStringLiteral("管理费"), QStringLiteral("伙食费"), QStringLiteral("保教费")}));
        QDialog owner;
        QPointer<ReceiptWindow> w = OpenForLiXiaoming(Fees(380, 45, 5, 0), &owner);
        QCOMPARE(w->windowTitle(), QStringLiteral("打印收据"));
        QVERIFY(w->parentWidget() == &owner);
        QVERIFY(w->isWindow());
        QVERIFY(!w->isModal());
        const Sheet &sheet = w->ReceiptSheetData();
        QCOMPARE(sheet.SheetRowCount(), 13);
        QCOMPARE(sheet.SheetColumnCount(), 20);
        QCOMPARE(w->高级表格1->DataSource(), &sheet);

        // Rows and columns of the sheet count from 1: receipt row r is sheet row r + 1.
        QCOMPARE(PlaceColumns(sheet, 6), QStringLiteral("千百十万千百十个"));
        QCOMPARE(PlaceColumns(sheet, 7), QStringLiteral("....￥380"));
        QCOMPARE(PlaceColumns(sheet, 8), QStringLiteral(".....￥45"));
        QCOMPARE(PlaceColumns(sheet, 9), QStringLiteral(".....￥05"));
        QCOMPARE(PlaceColumns(sheet, 10), QStringLiteral(".....￥00"));
        QCOMPARE(sheet.GetCellText(7, 1), QStringLiteral("学费"));
        QCOMPARE(sheet.GetCellText(11, 7), QStringLiteral("430元"));
        QCOMPARE(sheet.GetCellText(12, 1), QStringLiteral("共计人民币（大写）：肆佰叁拾元整"));
        QCOMPARE(sheet.GetCellText(3, 1), QStringLiteral("兹收到 李小明                      交来下列款项此据"));

        QCOMPARE(sheet.MergedBlockAt(1, 20), (CellBlock{1, 1, 1, 20}));
        QCOMPARE(sheet.MergedBlockAt(6, 6), (CellBlock{5, 1, 2, 6}));
        QCOMPARE(sheet.MergedBlockAt(5, 14), (CellBlock{5, 7, 1, 8}));
        QCOMPARE(sheet.MergedBlockAt(7, 11), (CellBlock{7, 11, 1, 1}));
        QCOMPARE(sheet.MergedBlockAt(11, 10), (CellBlock{11, 7, 1, 8}));
        QCOMPARE(sheet.Cell(1, 1).fontName, QStringLiteral("黑体"));
        QCOMPARE(int(sheet.Cell(1, 1).fontHeight), 85);  // 24 points
        QCOMPARE(int(sheet.Cell(7, 11).fontHeight), 67); // 19 points
        QCOMPARE(sheet.Cell(1, 1).alignment, CellAlignment::Centre);
        QCOMPARE(sheet.Cell(11, 7).alignment, CellAlignment::Right);
        QCOMPARE(sheet.Cell(12, 1).alignment, CellAlignment::Left);
        QCOMPARE(sheet.Cell(13, 1).alignment, CellAlignment::Right);
        QVERIFY(sheet.Cell(7, 11).borders != 0);
        QCOMPARE(int(sheet.Cell(1, 1).borders), 0);

        QTest::mouseClick(w->按钮2, Qt::LeftButton);
        QTRY_VERIFY(w.isNull());
    }

    void largeFeesAndMissingNames()
    {
        FinanceFixture f;
        QPointer<ReceiptWindow> w = OpenForLiXiaoming(Fees(1200, 45, 5, 0));
        const Sheet &sheet = w->ReceiptSheetData();
        QCOMPARE(PlaceColumns(sheet, 7), QStringLiteral("...￥1200"));
        QCOMPARE(sheet.GetCellText(11, 7), QStringLiteral("1250元"));
        QCOMPARE(sheet.GetCellText(12, 1), QStringLiteral("共计人民币（大写）：壹仟贰佰伍拾元整"));
        for (int row = 7; row <= 10; ++row)
            QCOMPARE(sheet.GetCellText(row, 1), QString());
        delete w;
    }

    void cellsEditableOnlyForAdministrator_data()
    {
        QTest::addColumn<QString>("rights");
        QTest::addColumn<bool>("editable");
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
        FinanceFixture::openedModalTitle([&] { QTest::mouseClick(w->按钮1, Qt::LeftButton); }, &opened);
        QCOMPARE(opened, QStringLiteral("QPrintPreviewDialog"));
        QVERIFY(f.messages.texts().isEmpty());

        const QString pdf = f.run.file(QStringLiteral("receipt.pdf"));
        QVERIFY(WriteSheetPdf(w->ReceiptSheetData(), pdf, QStringLiteral("收据")));
        QFile file(pdf);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.read(5) == "%PDF-");
        QVERIFY(file.size() > 1000);
        delete w;
    }
};

KG_TEST(ReceiptWindowTest)
#include "ReceiptWindowTest.moc"
