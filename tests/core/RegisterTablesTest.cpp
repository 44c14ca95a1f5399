/*
 * Tests the RegisterTables helpers against a real database file made in a temporary directory and
 * opened with a password. A field list of Pupil gives the columns, stored values, row reads and
 * single-field copies. LoadKeyedRow and DeleteKeyedRow find a row by its 编号 number, and a
 * RegisterTables of Shelf maps each value to a table name and a list mode. initTestCase creates
 * the file with the one table 甲表 and opens it. init empties that table before every test function
 * and data row, and cleanupTestCase closes the database.
 */
#include "TestRegistry.h"

#include "core/RegisterTables.h"

#include <QTemporaryDir>
#include <QTest>

namespace {

// A record of the three kinds of stored field: a text, a picture and a long
// text stored as GBK bytes.
struct Pupil
{
    // The number is not in the field list, so ReadPupil reads it from 编号 on its own and Copy never
    // changes it.
    qint64 number = 0;
    QString name;
    QByteArray photo;
    QString note;
};

// Built once on the first call, and the order of entries fixes both the column order and Copy's
// index: 0 name, 1 photo, 2 note.
const RecordFields<Pupil> &PupilFields()
{
    static const RecordFields<Pupil> fields{
        {u"名称", &Pupil::name}, {u"照片", &Pupil::photo}, GbkTextField(u"备注", &Pupil::note)};
    return fields;
}

Pupil ReadPupil(const RecordSet &row)
{
    Pupil p;
    p.number = row.ReadInt(QStringLiteral("编号"));
    PupilFields().Read(row, &p);
    return p;
}

enum class Shelf { Current, Old, Lost };

const RegisterTables<Shelf> &Shelves()
{
    // The order of entries is the order Names returns. Only 甲表 exists in the database, so queries
    // on 乙表 fail.
    static const RegisterTables<Shelf> shelves(
        {{{Shelf::Current, u"甲表", u"现有"}, {Shelf::Old, u"乙表", u"旧的"}, {Shelf::Lost, u"丙表", u"丢失"}}});
    return shelves;
}

} // namespace

// Lets QTest::addColumn<Shelf> and QFETCH hold the enum.
Q_DECLARE_METATYPE(Shelf)

// One list of a record's fields gives its columns, its stored values, the
// read of a row and the copy of a field; the tables of one layout give
// their names and list modes; a row is read and deleted by its number.
class RegisterTablesTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    MdbDatabase m_db{QStringLiteral("测试库")};

private slots:
    void initTestCase()
    {
        // Set before the file is created and opened, so both use the same round count.
        MdbDatabase::SetKeyDerivationRounds(64);
        const QString file = m_dir.filePath(QStringLiteral("pupils.db"));
        QVERIFY(MdbDatabase::CreateDatabaseFile(
            file, QStringLiteral("pw"),
            {QStringLiteral("CREATE TABLE 甲表 (编号 INTEGER, 名称 TEXT, 照片 BLOB, 备注 BLOB)")}));
        QVERIFY(m_db.OpenMdbDatabase(file, QStringLiteral("pw")));
    }
    void cleanupTestCase()
    {
        m_db.CloseDatabase();
        MdbDatabase::SetKeyDerivationRounds(0);
    }
    // Every data row then starts from an empty table, which the row counts in deleteExactlyOneRow
    // depend on.
    void init() { QVERIFY(m_db.ExecuteSql(QStringLiteral("DELETE FROM 甲表"))); }

    // Stored form: a missing picture is zero bytes rather than NULL, a long
    // text its GBK bytes; reading the row gives the record back.
    void storedFormAndReadBack_data()
    {
        QTest::addColumn<QByteArray>("photo");
        QTest::addColumn<QString>("note");
        QTest::addColumn<QByteArray>("noteBytes");
        QTest::newRow("picture and note") << QByteArray("\x89PNG", 4) << QStringLiteral("好") << QByteArray("\xba\xc3");
        // A null picture is expected back as an empty but non-null array, and an empty note is
        // stored as zero bytes.
        QTest::newRow("no picture, empty note") << QByteArray() << QString() << QByteArray("", 0);
    }
    void storedFormAndReadBack()
    {
        QFETCH(QByteArray, photo);
        QFETCH(QString, note);
        QFETCH(QByteArray, noteBytes);
        const Pupil pupil{7, QStringLiteral("张三"), photo, note};
        QCOMPARE(PupilFields().Columns(),
                 QStringList({QStringLiteral("名称"), QStringLiteral("照片"), QStringLiteral("备注")}));
        // The number goes first, then the field values, matching the table's column order 编号, 名称,
        // 照片, 备注. InsertRowSql gets only the count of values.
        SqlValues values{pupil.number};
        values += PupilFields().Values(pupil);
        QVERIFY(m_db.ExecuteSql(InsertRowSql(QStringLiteral("甲表"), values.size()), values));

        const RecordSet types =
            m_db.QueryRecordSet(QStringLiteral("SELECT typeof(照片), typeof(备注), 备注 FROM 甲表"));
        // Column indexes start at 1 here: 1 is typeof(照片), 2 is typeof(备注) and 3 is the raw 备注
        // bytes.
        QCOMPARE(types.ReadText(1), QStringLiteral("blob"));
        QCOMPARE(types.ReadText(2), QStringLiteral("blob"));
        QCOMPARE(types.ReadField(3).toByteArray(), noteBytes);

        bool ok = false;
        const std::optional<Pupil> back =
            LoadKeyedRow(m_db, QStringLiteral("甲表"), QStringLiteral("编号"), 7, ReadPupil, &ok);
        QVERIFY(ok);
        QVERIFY(back);
        QCOMPARE(back->number, 7);
        QCOMPARE(back->name, pupil.name);
        // A null photo was stored as zero bytes, so what comes back is an empty non-null array
        // rather than the null one passed in.
        QCOMPARE(back->photo, photo.isNull() ? QByteArray("", 0) : photo);
        QCOMPARE(back->note, note);
    }

    // Copying one field leaves every other one as it was; an index beyond
    // the list copies nothing.
    void copyOneField_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("photo");
        QTest::addColumn<QString>("note");
        QTest::newRow("text") << 0 << "新" << QByteArray("old") << "旧注";
        QTest::newRow("picture") << 1 << "旧" << QByteArray("new") << "旧注";
        QTest::newRow("gbk text") << 2 << "旧" << QByteArray("old") << "新注";
        // Indexes 3 and -1 fall outside the three fields, so every field of to keeps its old
        // value.
        QTest::newRow("past the end") << 3 << "旧" << QByteArray("old") << "旧注";
        QTest::newRow("negative") << -1 << "旧" << QByteArray("old") << "旧注";
    }
    void copyOneField()
    {
        QFETCH(int, index);
        QFETCH(QString, name);
        QFETCH(QByteArray, photo);
        QFETCH(QString, note);
        const Pupil from{1, QStringLiteral("新"), QByteArray("new"), QStringLiteral("新注")};
        Pupil to{2, QStringLiteral("旧"), QByteArray("old"), QStringLiteral("旧注")};
        PupilFields().Copy(from, index, &to);
        // The number is not a listed field, so it stays 2 in every data row.
        QCOMPARE(to.number, 2);
        QCOMPARE(to.name, name);
        QCOMPARE(to.photo, photo);
        QCOMPARE(to.note, note);
    }

    // A missing row is no failure; a failed query is.
    void loadMissingAndFailed()
    {
        bool ok = false;
        // Number 9 was never inserted, so the result is empty but ok is true. Then 乙表 is missing
        // from the database, so the query fails and ok turns false.
        QVERIFY(!LoadKeyedRow(m_db, QStringLiteral("甲表"), QStringLiteral("编号"), 9, ReadPupil, &ok));
        QVERIFY(ok);
        QVERIFY(!LoadKeyedRow(m_db, QStringLiteral("乙表"), QStringLiteral("编号"), 9, ReadPupil, &ok));
        QVERIFY(!ok);
    }

    // A delete succeeds only when it took exactly the one row.
    void deleteExactlyOneRow_data()
    {
        QTest::addColumn<QList<int>>("numbers");
        QTest::addColumn<bool>("deleted");
        QTest::addColumn<int>("left");
        QTest::newRow("the row") << QList<int>{1, 2} << true << 1;
        QTest::newRow("missing") << QList<int>{2} << false << 1;
        // Both rows numbered 1 are removed, leaving 0, yet the call still reports false because it
        // took two rows.
        QTest::newRow("two rows of one number") << QList<int>{1, 1} << false << 0;
    }
    void deleteExactlyOneRow()
    {
        QFETCH(QList<int>, numbers);
        QFETCH(bool, deleted);
        QFETCH(int, left);
        for (int number : numbers)
            QVERIFY(m_db.ExecuteSql(InsertRowSql(QStringLiteral("甲表"), {QStringLiteral("编号")}), {number}));
        QCOMPARE(DeleteKeyedRow(m_db, QStringLiteral("甲表"), QStringLiteral("编号"), 1), deleted);
        QCOMPARE(m_db.QueryRecordSet(QStringLiteral("SELECT count(*) FROM 甲表")).ReadField(1).toInt(), left);
    }

    void tableNamesAndListModes_data()
    {
        QTest::addColumn<Shelf>("shelf");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("mode");
        QTest::newRow("current") << Shelf::Current << "甲表"
                                 << "现有";
        QTest::newRow("old") << Shelf::Old << "乙表"
                             << "旧的";
        QTest::newRow("lost") << Shelf::Lost << "丙表"
                              << "丢失";
    }
    void tableNamesAndListModes()
    {
        QFETCH(Shelf, shelf);
        QFETCH(QString, name);
        QFETCH(QString, mode);
        QCOMPARE(Shelves().Name(shelf), name);
        QCOMPARE(Shelves().ListMode(shelf), mode);
        // For each listed shelf, ForListMode undoes ListMode.
        QCOMPARE(Shelves().ForListMode(mode), shelf);
    }

    void otherListModeShowsTheCurrentTable()
    {
        // An unknown mode and an empty one both fall back to Current, the first entry.
        QCOMPARE(Shelves().ForListMode(QStringLiteral("别的")), Shelf::Current);
        QCOMPARE(Shelves().ForListMode(QString()), Shelf::Current);
        QCOMPARE(Shelves().Names(),
                 QStringList({QStringLiteral("甲表"), QStringLiteral("乙表"), QStringLiteral("丙表")}));
    }
};

KG_TEST(RegisterTablesTest)
#include "RegisterTablesTest.moc"
