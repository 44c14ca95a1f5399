// The salary tables without their page: amounts, nets and totals in cents,
// the empty table of a fresh data set, and the sealed table files.
#include "staff/SalaryTable.h"
#include "TestRegistry.h"
#include "common/TestSupport.h"
#include "core/DataStore.h"
#include "core/RunDirectory.h"
#include "core/Settings.h"
#include "platform/FileCipher.h"
#include "platform/IniFile.h"
#include "platform/SheetData.h"

#include <QDir>
#include <QFile>
#include <QTest>

namespace {

// The empty table with teachers: each row's name and item texts (2 .. 8).
Sheet TableWith(const QList<QStringList> &teachers)
{
    // Each teacher row is inserted at the current row count, which is the totals row, so the
    // totals row moves down and every teacher lands just above it in the order given. The first
    // text goes in the name column 1, the rest in columns 2 onward.
    Sheet sheet = EmptySalaryTableTemplate();
    for (const QStringList &teacher : teachers) {
        const int row = sheet.SheetRowCount();
        InsertSalaryRow(sheet, row);
        for (int i = 0; i < teacher.size(); ++i)
            sheet.SetCellText(row, 1 + i, teacher.at(i));
        // Each row's net is worked out as it is filled; the totals are summed once at the end,
        // after all rows exist.
        RecalculateSalaryNet(sheet, row);
    }
    RecalculateSalaryTotals(sheet);
    return sheet;
}

// Reads the last row, the totals row, in columns 2 to 9. That gives eight texts: the seven item
// columns and then the net column.
QStringList Totals(const Sheet &sheet)
{
    QStringList texts;
    for (int column = 2; column <= 9; ++column)
        texts.append(sheet.GetCellText(sheet.SheetRowCount(), column));
    return texts;
}

bool WriteBytes(const QString &relative, const QByteArray &bytes)
{
    QFile file(RunPath(relative));
    // True only if the file opens and every byte is written; a short write counts as failure.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray ReadBytes(const QString &relative)
{
    QFile file(RunPath(relative));
    // A file that cannot be opened gives an empty array, so a missing file and an empty file read
    // the same here.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class SalaryTableTest : public QObject
{
    Q_OBJECT

private slots:
    void typedAmounts_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        QTest::newRow("one decimal") << "850.5"
                                     << "850.50";
        QTest::newRow("whole") << " 1200 "
                               << "1200.00";
        // Half a cent rounds up: 0.125 becomes 0.13.
        QTest::newRow("rounded to cents") << "0.125"
                                          << "0.13";
        QTest::newRow("large, no separators") << "1234567.8"
                                              << "1234567.80";
        // Zero, negative, non-numeric, comma-separated, infinite and huge inputs all give an empty
        // cell rather than an amount.
        QTest::newRow("zero") << "0"
                              << "";
        QTest::newRow("negative") << "-5"
                                  << "";
        QTest::newRow("word") << "abc"
                              << "";
        QTest::newRow("thousands separator") << "1,000"
                                             << "";
        QTest::newRow("not finite") << "inf"
                                    << "";
        QTest::newRow("absurdly large") << "1e300"
                                        << "";
    }
    void typedAmounts()
    {
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        QCOMPARE(SalaryItemText(typed), kept);
    }

    void centsText_data()
    {
        QTest::addColumn<qint64>("cents");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << qint64(0) << "0.00";
        QTest::newRow("cents only") << qint64(7) << "0.07";
        // A value under one unit keeps its minus sign, "-0.30"; the sign is not lost with the zero
        // whole part.
        QTest::newRow("negative under one") << qint64(-30) << "-0.30";
        QTest::newRow("negative") << qint64(-123456) << "-1234.56";
    }
    void centsText()
    {
        QFETCH(qint64, cents);
        QFETCH(QString, text);
        QCOMPARE(SalaryCentsText(cents), text);
        // Parsing the formatted text must give back the same cents, so each row checks the round
        // trip.
        QCOMPARE(SalaryCents(text), std::optional<qint64>(cents));
    }

    // Each edit formats the cell, works out the row's net and the totals of
    // its column and of the net column; sums are exact in cents.
    void editsWorkOutNetAndTotals()
    {
        // Row 2 holds 王老师 with 0.10 and 0.20, row 3 holds 李老师 with no amounts, and row 4 is the
        // totals row.
        Sheet sheet = TableWith({{"王老师", "0.10", "0.20"}, {"李老师"}});
        sheet.SetCellText(3, 2, QStringLiteral("850.5"));
        ApplySalaryCellEdit(sheet, 3, 2);
        QCOMPARE(sheet.GetCellText(3, 2), QStringLiteral("850.50"));
        QCOMPARE(sheet.GetCellText(3, 9), QStringLiteral("850.50"));
        QCOMPARE(sheet.GetCellText(4, 2), QStringLiteral("850.60")); // 0.10 + 850.50, no binary drift
        // The net total is 王老师's net of 0.30 plus 李老师's net of 850.50, which gives 850.80.
        QCOMPARE(sheet.GetCellText(4, 9), QStringLiteral("850.80"));

        // Deductions larger than the earnings: a negative net with its sign.
        sheet.SetCellText(3, 7, QStringLiteral("900"));
        ApplySalaryCellEdit(sheet, 3, 7);
        sheet.SetCellText(3, 8, QStringLiteral("0.75"));
        ApplySalaryCellEdit(sheet, 3, 8);
        // Columns 7 and 8 are deductions, so the net is 850.50 - 900 - 0.75 = -50.25.
        QCOMPARE(sheet.GetCellText(3, 9), QStringLiteral("-50.25"));
        QCOMPARE(sheet.GetCellText(4, 7), QStringLiteral("900.00"));
        // The net total is 0.30 + (-50.25) = -49.95, while the deduction column total shows the
        // 900.00 as a positive sum.
        QCOMPARE(sheet.GetCellText(4, 9), QStringLiteral("-49.95"));

        // A word in an amount cell empties it and the sums follow.
        sheet.SetCellText(3, 7, QStringLiteral("很多"));
        ApplySalaryCellEdit(sheet, 3, 7);
        QCOMPARE(sheet.GetCellText(3, 7), QString());
        // With column 7 emptied, only the 0.75 deduction remains: 850.50 - 0.75 = 849.75. The net
        // total becomes 0.30 + 849.75 = 850.05.
        QCOMPARE(sheet.GetCellText(3, 9), QStringLiteral("849.75"));
        QCOMPARE(sheet.GetCellText(4, 7), QStringLiteral("0.00"));
        QCOMPARE(sheet.GetCellText(4, 9), QStringLiteral("850.05"));

        // A name is kept as typed and changes no sum.
        const Sheet before = sheet;
        // The doubled space shows that name text is not trimmed or reformatted.
        sheet.SetCellText(3, 1, QStringLiteral("李  明"));
        ApplySalaryCellEdit(sheet, 3, 1);
        QCOMPARE(sheet.GetCellText(3, 1), QStringLiteral("李  明"));
        QCOMPARE(Totals(sheet), Totals(before));
    }

    void totalsWithoutTeachersAreZero()
    {
        Sheet sheet = TableWith({{"王老师", "100"}});
        QCOMPARE(Totals(sheet).first(), QStringLiteral("100.00"));
        // Removing the only teacher row leaves just the header and totals rows; recalculating then
        // gives 0.00 in all eight total columns, not empty cells.
        sheet.DeleteSheetRows(2, 1);
        RecalculateSalaryTotals(sheet);
        QCOMPARE(Totals(sheet), QStringList(8, QStringLiteral("0.00")));
    }

    void addedRowsAreFormattedForTheirColumns()
    {
        Sheet sheet = TableWith({{"王老师"}});
        // Inserting at row 2 pushes the existing teacher down to row 3, so the new row takes its
        // formatting without copying its text.
        InsertSalaryRow(sheet, 2);
        QCOMPARE(sheet.SheetRowCount(), 4);
        QCOMPARE(sheet.GetCellText(3, 1), QStringLiteral("王老师"));
        QCOMPARE(sheet.Cell(2, 7).style, quint8(StyleDeduction));
        QCOMPARE(sheet.Cell(2, 8).style, quint8(StyleDeduction));
        QCOMPARE(sheet.Cell(2, 6).style, quint8(StyleNone));
        QCOMPARE(sheet.Cell(2, 1).alignment, CellAlignment::Centre);
        QCOMPARE(sheet.Cell(2, 5).alignment, CellAlignment::Right);
        QCOMPARE(sheet.Cell(2, 3).backColour, SalaryHighlight);
        // The new row's borders must match the row below and must not be empty.
        QCOMPARE(sheet.Cell(2, 4).borders, sheet.Cell(3, 4).borders);
        QVERIFY(sheet.Cell(2, 4).borders != 0);
        // The net column 9 is computed and therefore read-only, while deduction column 8 stays
        // editable.
        QVERIFY(sheet.IsCellReadOnly(2, 9));
        QVERIFY(!sheet.IsCellReadOnly(2, 8));
    }

    void preparedTableGuardsProgramCells()
    {
        Sheet sheet = TableWith({{"王老师", "100"}});
        // The highlight is set across the whole teacher row first, to show that preparing resets
        // it.
        sheet.SetCellBackColour(2, 1, 1, 10, SalaryHighlight);
        PrepareSalarySheet(sheet);
        // After preparing, rows 1 to 3 and columns 1 to 10 are all white, whatever colour they had
        // before.
        for (int row = 1; row <= 3; ++row)
            for (int column = 1; column <= 10; ++column)
                QCOMPARE(sheet.Cell(row, column).backColour, SalaryWhite);
        // Row 3 is the totals row, so all of it, name cell included, is locked. In teacher rows
        // only columns 9 and 10 are locked.
        QVERIFY(sheet.IsCellReadOnly(3, 1));
        QVERIFY(sheet.IsCellReadOnly(3, 5));
        QVERIFY(sheet.IsCellReadOnly(2, 9));
        QVERIFY(sheet.IsCellReadOnly(2, 10));
        QVERIFY(!sheet.IsCellReadOnly(2, 1));
        QVERIFY(!sheet.IsCellReadOnly(2, 8));
    }

    // A fresh data set holds the same sealed empty table in all five files.
    void freshDataSetHoldsFiveEmptyTables()
    {
        TempRunDirectory run;
        QVERIFY(run.writeFreshData());
        const QByteArray first = ReadBytes(SalaryTableFile(1));
        QVERIFY(!first.isEmpty());
        // The header text does not appear as plain UTF-8 in the file, which shows the bytes are
        // sealed rather than stored as text.
        QVERIFY(!first.contains(QStringLiteral("实发工资").toUtf8()));
        // All five tables must be byte-identical to table 1.
        for (int table = 2; table <= 5; ++table)
            QCOMPARE(ReadBytes(SalaryTableFile(table)), first);
        Sheet sheet;
        QVERIFY(ReadSalaryTableFile(SalaryTableFile(3), sheet));
        QCOMPARE(sheet, EmptySalaryTableTemplate());
        QVERIFY(IsSalarySheet(sheet));
        QCOMPARE(sheet.SheetRowCount(), 2);
        QCOMPARE(sheet.SheetFixedRows(), 1);
        // The header row must have a caption in each item column 2 to 8; the totals row starts
        // with its label in column 1.
        for (int column = 2; column <= 8; ++column)
            QVERIFY(!sheet.GetCellText(1, column).isEmpty());
        QCOMPARE(sheet.GetCellText(2, 1), QStringLiteral("合计："));
        QCOMPARE(Totals(sheet), QStringList(8, QStringLiteral("0.00")));
    }

    void writtenTableReadsBack()
    {
        TempRunDirectory run;
        const Sheet sheet = TableWith({{"王老师", "100", "", "", "", "", "12.5"}});
        QVERIFY(WriteSalaryFile(SalaryTableFile(2), sheet));
        Sheet back;
        QVERIFY(ReadSalaryTableFile(SalaryTableFile(2), back));
        QCOMPARE(back, sheet);
        // Net is 100 - 12.5 in deduction column 7, which gives 87.50; it survives the write and
        // read unchanged.
        QCOMPARE(back.GetCellText(2, 9), QStringLiteral("87.50"));
    }

    void unreadableFilesAreRefused_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::newRow("missing") << "missing";
        QTest::newRow("empty") << "empty";
        QTest::newRow("byte changed") << "flip";
        QTest::newRow("cut short") << "cut";
        QTest::newRow("other key") << "key";
        QTest::newRow("sealed, not a sheet") << "foreign";
        QTest::newRow("sheet of too few columns") << "narrow";
        QTest::newRow("sheet without a fixed row") << "unfixed";
    }
    void unreadableFilesAreRefused()
    {
        QFETCH(QString, damage);
        TempRunDirectory run;
        const QString path = SalaryTableFile(4);
        // Each case starts from a good sealed file and then damages it in one way.
        const Sheet good = TableWith({{"王老师", "100"}});
        QVERIFY(WriteSalaryFile(path, good));
        QByteArray bytes = ReadBytes(path);
        QByteArray sealed;
        if (damage == QLatin1String("missing")) {
            QVERIFY(QFile::remove(RunPath(path)));
        } else if (damage == QLatin1String("empty")) {
            QVERIFY(WriteBytes(path, {}));
        } else if (damage == QLatin1String("flip")) {
            // Flips one bit in the third-to-last byte; the reader must detect even a one-bit
            // change.
            bytes[bytes.size() - 3] = char(bytes[bytes.size() - 3] ^ 0x20);
            QVERIFY(WriteBytes(path, bytes));
        } else if (damage == QLatin1String("cut")) {
            QVERIFY(WriteBytes(path, bytes.left(bytes.size() / 2)));
        } else if (damage == QLatin1String("key")) {
            // A proper seal, but under a key other than the one in the settings.
            QVERIFY(SealSheet(good, QStringLiteral("ABCD"), &sealed));
            QVERIFY(WriteBytes(path, sealed));
        } else if (damage == QLatin1String("foreign")) {
            // Sealed with the right key, but the content is not a sheet at all.
            QVERIFY(EncryptBytes(QByteArray("plain words, no sheet"), Settings().SalaryFileKey, &sealed));
            QVERIFY(WriteBytes(path, sealed));
        } else {
            Sheet odd = good;
            if (damage == QLatin1String("narrow"))
                odd.SetSheetSize(3, 9);
            else
                odd.SetSheetFixedRows(0);
            // These two shapes are sealed correctly with the salary key, so their refusal comes
            // from the shape checks and not from the seal.
            QVERIFY(SealSalarySheet(odd, &sealed));
            QVERIFY(WriteBytes(path, sealed));
        }
        Sheet shown = TableWith({{"李老师", "5"}});
        const Sheet before = shown;
        // On refusal, the sheet passed in must be left exactly as it was, not cleared or half
        // filled.
        QVERIFY(!ReadSalaryTableFile(path, shown));
        QCOMPARE(shown, before);
    }

    // Files sealed with the default key do not open once the site has set
    // another key.
    void anotherKeySettingRefusesOldFiles()
    {
        TempRunDirectory run;
        QVERIFY(WriteSalaryFile(SalaryTableFile(1), EmptySalaryTableTemplate()));
        QVERIFY(WriteIniText(RunPath(QStringLiteral("settings.ini")), QStringLiteral("Settings"),
                             QStringLiteral("SalaryFileKey"), QStringLiteral("ZZ99")));
        LoadSettings();
        Sheet sheet;
        // The result is stored and the settings file removed before any check. A failing QVERIFY
        // returns early, and doing the checks first would leave the other key loaded for later
        // tests.
        const bool opened = ReadSalaryTableFile(SalaryTableFile(1), sheet);
        QFile::remove(RunPath(QStringLiteral("settings.ini")));
        LoadSettings();
        // With the settings file gone, reloading must bring back the default key.
        QVERIFY(Settings().SalaryFileKey == QStringLiteral("Q5TW"));
        QVERIFY(!opened);
        // Under the default key again, the same file opens, so the earlier failure came from the
        // key alone.
        QVERIFY(ReadSalaryTableFile(SalaryTableFile(1), sheet));
    }

    // A write that cannot complete keeps the old file whole.
    void failedWriteKeepsTheOldFile()
    {
        TempRunDirectory run;
        const Sheet old = TableWith({{"王老师", "100"}});
        QVERIFY(WriteSalaryFile(SalaryTableFile(1), old));
        const QByteArray before = ReadBytes(SalaryTableFile(1));
        // The temporary file of the save cannot be made beside a path that
        // is a folder.
        QVERIFY(QDir(RunPath(QStringLiteral("data"))).mkdir(QStringLiteral("009.xsk")));
        QVERIFY(!WriteSalaryFile(QStringLiteral("data/009.xsk"), old));
        // A target inside a folder that does not exist must also fail.
        QVERIFY(!WriteSalaryFile(QStringLiteral("data/none/001.xsk"), old));
        // Neither failed write may touch table 1's file.
        QCOMPARE(ReadBytes(SalaryTableFile(1)), before);
    }

    void titles_data()
    {
        QTest::addColumn<int>("table");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("fallback");
        // clang-format off
        QTest::newRow("one") << 1 << "data/001.xsk" << "工资表一" << "阳光幼儿园教员工资表(表一)";
        QTest::newRow("three") << 3 << "data/003.xsk" << "工资表三" << "阳光幼儿园教员工资表(表三)";
        QTest::newRow("five") << 5 << "data/005.xsk" << "工资表五" << "阳光幼儿园教员工资表(表五)";
        // A table number outside 1 to 5 gives empty text for the file, the key and the title.
        QTest::newRow("none") << 6 << "" << "" << "";
        // clang-format on
    }
    void titles()
    {
        QFETCH(int, table);
        QFETCH(QString, file);
        QFETCH(QString, key);
        QFETCH(QString, fallback);
        QCOMPARE(SalaryTableFile(table), file);
        QCOMPARE(SalaryTableKey(table), key);
        // The fallback title is the school name given, followed by fixed text and the table
        // number.
        QCOMPARE(SalaryFallbackTitle(table, QStringLiteral("阳光幼儿园")), fallback);
    }
};

#include "SalaryTableTest.moc"
KG_TEST(SalaryTableTest)
