/*
 * Checks the receipt sheet built from a ReceiptInput: a grid of kReceiptRows by kReceiptColumns
 * cells, with texts, merged blocks and per-cell formats. Each fee amount is written digit by digit
 * into the eight place columns, with ￥ in the place before the first digit. The total row and the
 * capital-numeral line always carry the full total. Input builds a fixed input from four fees. The
 * last test goes through CurrentReceiptInput, which takes the fee names from the names file and
 * the handler from the settings.
 */
#include "finance/ReceiptLayout.h"
#include "FinanceFixture.h"
#include "common/TestRegistry.h"
#include "core/Settings.h"
#include "finance/ClassFees.h"
#include "finance/FeeNamesFile.h"
#include "platform/IniFile.h"

#include <QFile>

namespace {

using Cells = QVector<QPair<int, QString>>;

// The texts of columns 6 .. 13 of a row, "." for an empty cell.
QString PlaceColumns(const ReceiptSheet &sheet, int row)
{
    QString line;
    for (int column = kReceiptFirstPlaceColumn; column <= kReceiptLastPlaceColumn; ++column) {
        const QString text = sheet.text(row, column);
        // Empty cells print as "." so every place keeps its position in the string.
        line += text.isEmpty() ? QStringLiteral(".") : text;
    }
    return line;
}

ReceiptInput Input(std::array<qint64, 4> fees)
{
    ReceiptInput input;
    input.childName = QStringLiteral("李小明");
    input.className = QStringLiteral("小一班");
    input.entryDate = QStringLiteral("2023年9月1日");
    input.paidUpDate = QStringLiteral("2024年1月31日");
    input.fees = fees;
    // The total is the sum of the four fees, as a caller would pass it.
    input.total = fees[0] + fees[1] + fees[2] + fees[3];
    input.feeNames = {QStringLiteral("学费"), QStringLiteral("管理费"), QStringLiteral("伙食费"),
                      QStringLiteral("保教费")};
    input.handlerName = QStringLiteral("张会计");
    return input;
}

} // namespace

class ReceiptLayoutTest : public QObject
{
    Q_OBJECT
private slots:
    void digitCells_data()
    {
        QTest::addColumn<qint64>("amount");
        QTest::addColumn<QString>("places");
        // 380 takes the last three places and ￥ the place before them, so the first four places
        // stay empty.
        QTest::newRow("380") << qint64(380) << "....￥380";
        QTest::newRow("45") << qint64(45) << ".....￥45";
        // Amounts below ten are padded to two digits: 5 prints as ￥05 and 0 as ￥00.
        QTest::newRow("5") << qint64(5) << ".....￥05";
        QTest::newRow("0") << qint64(0) << ".....￥00";
        QTest::newRow("999") << qint64(999) << "....￥999";
        QTest::newRow("1000") << qint64(1000) << "...￥1000";
        QTest::newRow("1234567") << qint64(1234567) << "￥1234567";
        // 99999999 uses all eight places, so the ￥ is dropped rather than pushing a digit out.
        QTest::newRow("eight places, no room for ￥") << qint64(99999999) << "99999999";
        // An amount of nine digits, or a negative one, leaves every place empty.
        QTest::newRow("past the places") << qint64(100000000) << "........";
        QTest::newRow("negative") << qint64(-5) << "........";
    }
    void digitCells()
    {
        QFETCH(qint64, amount);
        QFETCH(QString, places);
        ReceiptInput input = Input({0, 0, 0, 0});
        // The amount goes into the third fee, which lands on row 8.
        input.fees[2] = amount;
        input.total = amount;
        const ReceiptSheet sheet = BuildReceiptSheet(input);
        QCOMPARE(PlaceColumns(sheet, 8), places);
        // The total row and the capital text always carry the full amount.
        QCOMPARE(sheet.text(10, 6), QString::number(amount) + u'元');
        QVERIFY(sheet.text(11, 0).startsWith(QStringLiteral("共计人民币（大写）：")));
    }

    void receiptOfFourFees()
    {
        const ReceiptSheet sheet = BuildReceiptSheet(Input({380, 45, 5, 0}));
        // Row 5 holds the place headings, and fee rows 6 to 9 follow in input order.
        QCOMPARE(PlaceColumns(sheet, 5), QStringLiteral("千百十万千百十个"));
        QCOMPARE(PlaceColumns(sheet, 6), QStringLiteral("....￥380"));
        QCOMPARE(PlaceColumns(sheet, 7), QStringLiteral(".....￥45"));
        QCOMPARE(PlaceColumns(sheet, 8), QStringLiteral(".....￥05"));
        // A zero fee still prints ￥00 rather than leaving the row empty.
        QCOMPARE(PlaceColumns(sheet, 9), QStringLiteral(".....￥00"));
        QCOMPARE(sheet.text(10, 0), QStringLiteral("合计"));
        QCOMPARE(sheet.text(10, 6), QStringLiteral("430元"));
        // 430 yuan appears in capital numerals after the fixed prefix.
        QCOMPARE(sheet.text(11, 0), QStringLiteral("共计人民币（大写）：肆佰叁拾元整"));
        QCOMPARE(sheet.text(0, 0), QStringLiteral("松禾县星芽乐苑收款收据"));
        QCOMPARE(sheet.text(1, 0), QStringLiteral("2023年9月1日 至 2024年1月31日"));
        // The child's name is followed by a fixed run of spaces before the rest of the line.
        QCOMPARE(sheet.text(2, 0), QStringLiteral("兹收到 李小明                      交来下列款项此据"));
        QCOMPARE(sheet.text(3, 0), QStringLiteral("班次： 小一班"));
        QCOMPARE(sheet.text(4, 0), QStringLiteral("摘要"));
        QCOMPARE(sheet.text(4, 6), QStringLiteral("金额"));
        QCOMPARE(sheet.text(4, 14), QStringLiteral("备注"));
        for (int item = 0; item < 4; ++item)
            QCOMPARE(sheet.text(6 + item, 0), Input({}).feeNames[item]);
        QCOMPARE(sheet.text(12, 0), QStringLiteral("经手人：张会计"));
    }

    void thousandsAndTotal()
    {
        const ReceiptSheet sheet = BuildReceiptSheet(Input({1000, 2500, 380, 12000}));
        QCOMPARE(PlaceColumns(sheet, 6), QStringLiteral("...￥1000"));
        QCOMPARE(PlaceColumns(sheet, 7), QStringLiteral("...￥2500"));
        // 12000 has five digits, so ￥ sits in the third place.
        QCOMPARE(PlaceColumns(sheet, 9), QStringLiteral("..￥12000"));
        // The total is 1000 + 2500 + 380 + 12000 = 15880, which the next line also writes in
        // capital numerals.
        QCOMPARE(sheet.text(10, 6), QStringLiteral("15880元"));
        QCOMPARE(sheet.text(11, 0), QStringLiteral("共计人民币（大写）：壹万伍仟捌佰捌拾元整"));
    }

    void mergesFontsAndAlignments()
    {
        const ReceiptSheet sheet = BuildReceiptSheet(Input({380, 45, 5, 0}));
        QCOMPARE(sheet.rowHeights.size(), kReceiptRows);
        QCOMPARE(sheet.columnWidths.size(), kReceiptColumns);
        // No two merged blocks share a cell, and every block lies in the grid.
        for (int r = 0; r < kReceiptRows; ++r) {
            for (int c = 0; c < kReceiptColumns; ++c) {
                int holders = 0;
                for (const ReceiptBlock &b : sheet.merges)
                    holders += b.contains(r, c) ? 1 : 0;
                QVERIFY2(holders <= 1, qPrintable(QStringLiteral("%1,%2").arg(r).arg(c)));
            }
        }
        for (const ReceiptBlock &b : sheet.merges)
            QVERIFY(b.row >= 0 && b.column >= 0 && b.row + b.rows <= kReceiptRows
                    && b.column + b.columns <= kReceiptColumns);

        // The single-line rows 0 to 3, 11 and 12 each merge all 20 columns.
        for (int row : {0, 1, 2, 3, 11, 12})
            QCOMPARE(sheet.blockAt(row, 7), (ReceiptBlock{row, 0, 1, 20}));
        // blockAt returns the block that holds a cell; the 摘要 and 备注 heading blocks span rows 4
        // and 5.
        QCOMPARE(sheet.blockAt(5, 3), (ReceiptBlock{4, 0, 2, 6}));   // 摘要
        QCOMPARE(sheet.blockAt(5, 19), (ReceiptBlock{4, 14, 2, 6})); // 备注
        QCOMPARE(sheet.blockAt(4, 13), (ReceiptBlock{4, 6, 1, 8}));  // 金额
        QCOMPARE(sheet.blockAt(10, 9), (ReceiptBlock{10, 6, 1, 8}));
        // The place cells of rows 5 to 9 stay unmerged, and blockAt gives each such cell a
        // one-by-one block at itself.
        for (int row = 5; row <= 9; ++row) {
            for (int column = 6; column <= 13; ++column)
                QCOMPARE(sheet.blockAt(row, column), (ReceiptBlock{row, column, 1, 1}));
        }
        // Rows 6 to 10 merge columns 0 to 5 for the item name and columns 14 to 19 for the remark.
        for (int row = 6; row <= 10; ++row) {
            QCOMPARE(sheet.blockAt(row, 2), (ReceiptBlock{row, 0, 1, 6}));
            QCOMPARE(sheet.blockAt(row, 15), (ReceiptBlock{row, 14, 1, 6}));
        }

        struct Expect
        {
            int row, column, size;
            ReceiptAlign align;
            const char *font;
        };
        // The title is 24-point 黑体, the date range and the two heading lines are 18-point, and the
        // rest are 19-point; every cell but the title expects an empty font name.
        const Expect expected[] = {
            {0, 0, 24, ReceiptAlign::Centre, "黑体"}, {1, 0, 18, ReceiptAlign::Centre, ""},
            {2, 0, 18, ReceiptAlign::Left, ""},       {3, 0, 18, ReceiptAlign::Left, ""},
            {4, 0, 19, ReceiptAlign::Centre, ""},     {5, 8, 19, ReceiptAlign::Centre, ""},
            {7, 12, 19, ReceiptAlign::Centre, ""},    {8, 0, 19, ReceiptAlign::Centre, ""},
            {10, 0, 19, ReceiptAlign::Centre, ""},    {10, 6, 19, ReceiptAlign::Right, ""},
            {11, 0, 19, ReceiptAlign::Left, ""},      {12, 0, 19, ReceiptAlign::Right, ""},
        };
        for (const Expect &e : expected) {
            const ReceiptFormat f = sheet.formatAt(e.row, e.column);
            QCOMPARE(f.pointSize, e.size);
            QCOMPARE(int(f.align), int(e.align));
            QCOMPARE(f.fontName, QString::fromUtf8(e.font));
        }
    }

    void inputFromStateAndNamesFile()
    {
        FinanceFixture f;
        ClassFees fees;
        fees.Amounts = {380, 45, 5, 0};
        const QDate entry(2023, 9, 1);
        const QDate paidUp(2024, 1, 31);

        // Without the names file the receipt is built with empty names.
        QVERIFY(!QFile::exists(FeeNamesFilePath()));
        ReceiptSheet sheet = BuildReceiptSheet(
            CurrentReceiptInput(QStringLiteral("李小明"), QStringLiteral("小一班"), entry, paidUp, fees));
        for (int row = 6; row <= 9; ++row)
            QCOMPARE(sheet.text(row, 0), QString());
        QCOMPARE(sheet.text(10, 6), QStringLiteral("430元"));
        QCOMPARE(sheet.text(1, 0), QStringLiteral("2023年9月1日 至 2024年1月31日"));
        // With no handler name in the settings, the label stands bare.
        QCOMPARE(sheet.text(12, 0), QStringLiteral("经手人："));

        // Names saved later show on the next receipt.
        QVERIFY(WriteFeeNames(
            {QStringLiteral("保育费"), QStringLiteral("杂费"), QStringLiteral("午餐费"), QStringLiteral("托管费")}));
        sheet = BuildReceiptSheet(
            CurrentReceiptInput(QStringLiteral("李小明"), QStringLiteral("小一班"), entry, paidUp, fees));
        QCOMPARE(sheet.text(6, 0), QStringLiteral("保育费"));
        QCOMPARE(sheet.text(9, 0), QStringLiteral("托管费"));

        // The handler's name comes from the settings.
        QVERIFY(WriteIniText(f.run.file(QStringLiteral("settings.ini")), QStringLiteral("Settings"),
                             QStringLiteral("ReceiptHandlerName"), QStringLiteral("王会计")));
        // The settings are reloaded after the file is written, and the receipt then takes the
        // handler name from them.
        LoadSettings();
        sheet = BuildReceiptSheet(
            CurrentReceiptInput(QStringLiteral("李小明"), QStringLiteral("小一班"), entry, paidUp, fees));
        QCOMPARE(sheet.text(12, 0), QStringLiteral("经手人：王会计"));
    }
};

KG_TEST(ReceiptLayoutTest)
#include "ReceiptLayoutTest.moc"
