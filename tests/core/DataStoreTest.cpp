/*
 * Checks the on-disk data layer against a fresh data set made in a temporary run directory. Each
 * function makes its own TempRunDirectory, so tables and stores start empty and are closed when it
 * leaves scope. schema compares column counts and names by position through a LIMIT 0 query. The
 * other functions cover several behaviours: counter rows starting at zero, and an index-less
 * school file gaining its indexes and cache size on open. They also cover a child row surviving a
 * round trip between 学籍表 and 转退表 intact, and the record store's cursor, bounds and password.
 */
#include "TestRegistry.h"
#include "TestSupport.h"

#include "core/DataStore.h"
#include "core/RunDirectory.h"
#include "core/Schema.h"
#include "core/Settings.h"

#include <QFile>
#include <QFileInfo>
#include <QTest>

// The fresh data files: every table with its columns in binding order, the
// counter rows, records moved whole between the child tables, and the
// textbook-issue record store.
class DataStoreTest : public QObject
{
    Q_OBJECT

    static QStringList columnsOf(MdbDatabase &db, const QString &table)
    {
        QStringList names;
        // LIMIT 0 returns no rows but still carries the column list, so a table's layout is read
        // whatever it holds. Columns are counted from 1.
        const RecordSet set = db.QueryRecordSet(QStringLiteral("SELECT * FROM %1 LIMIT 0").arg(table));
        for (int i = 1; i <= set.ColumnCount(); ++i)
            names.append(set.ColumnName(i));
        return names;
    }

private slots:
    void schema_data()
    {
        QTest::addColumn<int>("database");
        QTest::addColumn<QString>("table");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("columns"); // a few columns at their positions
        // Each entry is a position followed by the expected name, so 7所在班级 means column 7 is 所在班级.
        // The three child tables share 46 columns, which the whole-row move below depends on.
        QTest::newRow("学籍表") << 1 << "学籍表" << 46
                                << "1学号,2姓名,7所在班级,8到期日期,21照片,23综合评语,45离校时间,46离校原因";
        QTest::newRow("毕业表") << 1 << "毕业表" << 46 << "1学号,8到期日期,46离校原因";
        QTest::newRow("转退表") << 1 << "转退表" << 46 << "1学号,8到期日期,46离校原因";
        QTest::newRow("班级表") << 1 << "班级表" << 53 << "1所在班级,2班主任,3星期11,42星期58,43班级分类,53科目10";
        QTest::newRow("毕业时间表") << 1 << "毕业时间表" << 1 << "1毕业时间";
        QTest::newRow("记号表") << 1 << "记号表" << 2 << "1ID,2学号";
        QTest::newRow("评语表") << 1 << "评语表" << 5 << "1编号,2库别,3类别,4内容,5范例";
        QTest::newRow("考勤表") << 1 << "考勤表" << 7 << "1编号,2学号,5考勤日期,6应退费用,7缺席原因";
        QTest::newRow("收费表") << 1 << "收费表" << 5 << "1所在班级,2学费,3管理费,4伙食费,5保教费";
        QTest::newRow("财务表") << 1 << "财务表" << 6 << "4收费金额,5收费日期,6操作员";
        QTest::newRow("退费表") << 1 << "退费表" << 6 << "4退费金额,5退费日期,6操作员";
        QTest::newRow("教员表") << 2 << "教员表" << 22 << "1编号,2姓名,17户籍所在地,18照片,20其他资料,22离校原因";
        QTest::newRow("退休表") << 2 << "退休表" << 22 << "1编号,22离校原因";
        QTest::newRow("调离表") << 2 << "调离表" << 22 << "1编号,22离校原因";
        // 记号表 exists in both the school and the teacher database with a different second column,
        // so the row takes its own name.
        QTest::newRow("教员记号表") << 2 << "记号表" << 2 << "1ID,2教员编号";
        QTest::newRow("用户表") << 3 << "用户表" << 3 << "1用户名,2密码,3权限";
    }

    void schema()
    {
        QFETCH(int, database);
        QFETCH(QString, table);
        QFETCH(int, count);
        QFETCH(QString, columns);
        TempRunDirectory run;
        QVERIFY(run.writeFreshData());
        QVERIFY(OpenSchoolDatabase());
        QVERIFY(OpenTeacherDatabase());
        QVERIFY(OpenAdministratorDatabase());
        // Database 1, 2 or 3 picks the school, teacher or administrator database. All three are
        // opened above, so any row can query its own.
        MdbDatabase &db = database == 1 ? SchoolDatabase()
            : database == 2             ? TeacherDatabase()
                                        : AdministratorDatabase();
        const QStringList actual = columnsOf(db, table);
        QCOMPARE(actual.size(), count);
        // Splits an entry such as 46离校原因 by counting its leading digits: 46 becomes index 45 of
        // actual, and the rest, 离校原因, must equal that name.
        for (const QString &entry : columns.split(u',')) {
            int digits = 0;
            while (entry.at(digits).isDigit())
                ++digits;
            QCOMPARE(actual.at(entry.left(digits).toInt() - 1), entry.mid(digits));
        }
    }

    void counterRowsStartAtZero()
    {
        TempRunDirectory run;
        QVERIFY(run.writeFreshData());
        QVERIFY(OpenSchoolDatabase());
        QVERIFY(OpenTeacherDatabase());
        // ID 1 is the counter row, and a fresh file holds 0 there in both databases.
        RecordSet school = SchoolDatabase().QueryRecordSet(QStringLiteral("SELECT 学号 FROM 记号表 WHERE ID = 1"));
        school.MoveToFirstRecord();
        QCOMPARE(school.ReadField(1), QVariant(0LL));
        RecordSet teachers =
            TeacherDatabase().QueryRecordSet(QStringLiteral("SELECT 教员编号 FROM 记号表 WHERE ID = 1"));
        teachers.MoveToFirstRecord();
        QCOMPARE(teachers.ReadField(1), QVariant(0LL));
    }

    // A school database written before the indexes existed (the tables
    // alone, as older files and their backups hold them): the open sizes
    // its page cache and adds the indexes, and each list of one class then
    // searches through its index instead of scanning the table.
    void olderFileGetsIndexesWhenOpened_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("index");
        // clang-format off
        QTest::newRow("class roster") << "SELECT 学号, 姓名 FROM 学籍表 WHERE 所在班级=? ORDER BY 姓名 COLLATE ZH, 学号" << "学籍表_所在班级";
        QTest::newRow("search in a class") << "SELECT 学号 FROM 学籍表 WHERE 所在班级=? AND 姓名 LIKE ? ESCAPE '\\'" << "学籍表_所在班级";
        QTest::newRow("scores of a class") << "SELECT 学号, 期中1 FROM 学籍表 WHERE 所在班级 = ? ORDER BY 学号" << "学籍表_所在班级";
        QTest::newRow("graduates of a year") << "SELECT 学号 FROM 毕业表 WHERE 离校时间=? ORDER BY 姓名 COLLATE ZH, 学号" << "毕业表_离校时间";
        QTest::newRow("attendance") << "SELECT 编号 FROM 考勤表 WHERE 所在班级=? ORDER BY 所在班级, rowid" << "考勤表_所在班级";
        QTest::newRow("fees taken") << "SELECT 学号 FROM 财务表 WHERE 所在班级 = ? ORDER BY 所在班级, rowid" << "财务表_所在班级";
        QTest::newRow("fees refunded") << "SELECT 学号 FROM 退费表 WHERE 所在班级 = ? ORDER BY 所在班级, rowid" << "退费表_所在班级";
        // clang-format on
    }
    void olderFileGetsIndexesWhenOpened()
    {
        QFETCH(QString, query);
        QFETCH(QString, index);
        TempRunDirectory run;
        QStringList tablesOnly = SchoolDatabaseSchema();
        // removeIf drops every statement that starts with CREATE INDEX, so the file made next
        // holds tables alone and the open below must add the indexes itself.
        tablesOnly.removeIf([](const QString &s) { return s.startsWith(QLatin1String("CREATE INDEX")); });
        const QString file = run.file(SchoolDatabaseFile());
        QVERIFY(MdbDatabase::CreateDatabaseFile(file, Settings().SchoolDatabasePassword, tablesOnly));
        QVERIFY(OpenSchoolDatabase());
        MdbDatabase &db = SchoolDatabase();
        // A negative cache_size is SQLite's size in KiB, so the open must have set the cache from
        // this file's byte size through PageCacheKiB.
        QCOMPARE(db.QueryRecordSet(QStringLiteral("PRAGMA cache_size")).ReadField(1).toLongLong(),
                 -PageCacheKiB(QFileInfo(file).size()));
        const RecordSet indexes = db.QueryRecordSet(
            QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type='index' AND name=?"), {index});
        QCOMPARE(indexes.ReadField(1).toLongLong(), 1LL);
        SqlValues values;
        // One bound value per '?' in the query, so each row's statement gets exactly the
        // parameters it asks for.
        for (int i = 0; i < query.count(u'?'); ++i)
            values.append(QStringLiteral("大一班"));
        // EXPLAIN QUERY PLAN yields one row per step with a detail text. A search through an index
        // names it as INDEX followed by the index name, which the check below looks for.
        RecordSet plan = db.QueryRecordSet(QStringLiteral("EXPLAIN QUERY PLAN ") + query, values);
        QStringList steps;
        for (; !plan.IsPastLastRecord(); plan.MoveToNextRecord())
            steps.append(plan.ReadText(QStringLiteral("detail")));
        QVERIFY2(steps.join(u'\n').contains(QStringLiteral(" INDEX ") + index), qPrintable(steps.join(u'\n')));
        // A second open finds them in place.
        db.CloseDatabase();
        QVERIFY(OpenSchoolDatabase());
    }

    void childMovesWholeBetweenTables()
    {
        TempRunDirectory run;
        QVERIFY(run.writeFreshData());
        QVERIFY(OpenSchoolDatabase());
        MdbDatabase &db = SchoolDatabase();
        // Builds a full 46-column row. It has 8 named values, 12 filler texts for columns 9 to 20,
        // and three byte arrays for 21 to 23. NULLs fill 24 to 44, and two texts fill 45 and 46.
        // The QCOMPARE below guards that total.
        SqlValues values{17,
                         QStringLiteral("张三"),
                         QStringLiteral("男"),
                         QStringLiteral("汉"),
                         QStringLiteral("2020年1月2日"),
                         QStringLiteral("2023年9月1日"),
                         QStringLiteral("大一班"),
                         QStringLiteral("2024年1月31日")};
        for (int i = 9; i <= 20; ++i)
            values.append(QStringLiteral("值%1").arg(i));
        values << QByteArray("\x89PNG-photo", 10) << QByteArray("comment") << QByteArray("overall");
        for (int i = 24; i <= 44; ++i)
            values.append(QVariant());
        values << QStringLiteral("-") << QStringLiteral("-");
        QCOMPARE(values.size(), 46);
        QVERIFY(db.ExecuteSql(InsertRowSql(QStringLiteral("学籍表"), values.size()), values));
        // A value changed after the insert, so the round trip must carry more than what the insert
        // placed.
        QVERIFY(db.ExecuteSql(QStringLiteral("UPDATE 学籍表 SET 期中1 = 95 WHERE 学号 = 17")));

        // Each move copies the row with INSERT … SELECT *, which needs both tables to have the
        // same columns in the same order. It then stamps 离校时间 and deletes the original.
        // ExecuteSteps runs the three steps as one checked call.
        auto move = [&](const QString &from, const QString &to) {
            return db.ExecuteSteps({
                {QStringLiteral("INSERT INTO %1 SELECT * FROM %2 WHERE 学号 = ?").arg(to, from), {17}},
                {QStringLiteral("UPDATE %1 SET 离校时间 = ? WHERE 学号 = ?").arg(to),
                 {QStringLiteral("2024年7月1日"), 17}},
                {QStringLiteral("DELETE FROM %1 WHERE 学号 = ?").arg(from), {17}},
            });
        };
        QVERIFY(move(QStringLiteral("学籍表"), QStringLiteral("转退表")));
        // Moving back returns the row to 学籍表, now carrying the 离校时间 stamped by this second move.
        QVERIFY(move(QStringLiteral("转退表"), QStringLiteral("学籍表")));

        RecordSet set = db.QueryRecordSet(QStringLiteral("SELECT * FROM 学籍表 WHERE 学号 = 17"));
        set.MoveToFirstRecord();
        QVERIFY(!set.IsPastLastRecord());
        // Each of these nine columns is read both by position and by name. Equality shows the
        // positions still match the names after the row moved twice.
        const int positions[] = {2, 5, 6, 7, 8, 9, 10, 11, 12};
        const char *names[] = {"姓名",     "出生日期", "入学日期",   "所在班级", "到期日期",
                               "家庭住址", "联系电话", "户籍所在地", "籍贯"};
        for (int i = 0; i < 9; ++i)
            QCOMPARE(set.ReadField(positions[i]), set.ReadField(QString::fromUtf8(names[i])));
        // Text, blob, integer and NULL each come back as written: the date text, the photo bytes
        // exactly, 期中1 as 95, and an untouched score as NULL.
        QCOMPARE(set.ReadText(QStringLiteral("到期日期")), QStringLiteral("2024年1月31日"));
        QCOMPARE(set.ReadBytes(QStringLiteral("照片")), QByteArray("\x89PNG-photo", 10));
        QCOMPARE(set.ReadBytes(QStringLiteral("综合评语")), QByteArray("overall"));
        QCOMPARE(set.ReadInt(QStringLiteral("期中1")), 95);
        QVERIFY(set.ReadField(QStringLiteral("期末10")).isNull());
        QCOMPARE(set.ReadText(QStringLiteral("班内职务")), QString()); // NULL text reads as empty
    }

    void recordStore()
    {
        TempRunDirectory run;
        QVERIFY(run.writeFreshData());
        QVERIFY(OpenBookIssueStore());
        RecordStore &store = BookIssueStore();
        // A fresh store holds no records, and records are numbered from 1 in append order.
        QCOMPARE(store.RecordCount(), 0);
        QVERIFY(store.AppendRecord({QStringLiteral("张三"), QStringLiteral("语文")}));
        // The second record leaves field 2 empty and sets field 3, so fields are positional and an
        // empty one keeps later ones in place.
        QVERIFY(store.AppendRecord({QStringLiteral("李四"), QString(), QStringLiteral("数学")}));
        QCOMPARE(store.RecordCount(), 2);
        store.GoFirst();
        QStringList names;
        // The walk is bounded by the count rather than an end test: GoFirst, then one Skip after
        // each read.
        for (int i = 1; i <= store.RecordCount(); ++i, store.Skip())
            names.append(QStringLiteral("%1:%2").arg(store.RecordNumber()).arg(store.ReadField(1)));
        QCOMPARE(names, (QStringList{QStringLiteral("1:张三"), QStringLiteral("2:李四")}));
        const QList<QPair<int, QString>> all = store.ReadFieldOfAll(1);
        QCOMPARE(all, (QList<QPair<int, QString>>{{1, QStringLiteral("张三")}, {2, QStringLiteral("李四")}}));
        QVERIFY(store.GoTo(2));
        QCOMPARE(store.ReadField(3), QStringLiteral("数学"));
        // Field 11 reads empty, while writing field 12 and moving to record 3 both return false.
        QCOMPARE(store.ReadField(11), QString());
        QVERIFY(store.WriteField(2, QStringLiteral("音乐")));
        QVERIFY(!store.GoTo(3));
        QVERIFY(!store.WriteField(12, QStringLiteral("x")));
        // Closed before the second open, so the store is opened afresh from its file to read back
        // the 音乐 just written.
        store.Close();

        // The store is encrypted with its own password.
        RecordStore other;
        // A wrong password fails to open. The password from Settings opens the store and finds the
        // earlier write.
        QVERIFY(!other.Open(RunPath(BookIssueStoreFile()), QStringLiteral("wrong")));
        QVERIFY(other.Open(RunPath(BookIssueStoreFile()), Settings().BookIssueStorePassword));
        QVERIFY(other.GoTo(2));
        QCOMPARE(other.ReadField(2), QStringLiteral("音乐"));
    }
};

KG_TEST(DataStoreTest)
#include "DataStoreTest.moc"
