/*
 * Describes the tables of the school, teacher and administrator databases as ordered column lists.
 * From these lists it builds the CREATE TABLE statements, the seed rows, the indexes and the table
 * name lists. ColumnSql turns each ColumnDef into SQL: key columns become primary keys, TEXT sizes
 * become length checks, and SMALLINT gets a range check. SchemaDifference checks an open database
 * against the same lists, so the layout is defined in one place for both making and checking a
 * database.
 */
#include "Schema.h"

namespace {

// A TEXT column whose size becomes a length CHECK; size 0 would add no check.
ColumnDef Text(const QString &name, int size)
{
    return {name, QStringLiteral("TEXT"), size};
}
ColumnDef Bytes(const QString &name)
{
    return {name, QStringLiteral("BLOB")};
}
ColumnDef Integer(const QString &name)
{
    return {name, QStringLiteral("INTEGER")};
}
ColumnDef Small(const QString &name)
{
    return {name, QStringLiteral("SMALLINT")};
}
// An INTEGER primary key without AUTOINCREMENT; the brace order is name, type, size, key,
// autoNumber.
ColumnDef Key(const QString &name)
{
    return {name, QStringLiteral("INTEGER"), 0, true};
}
// An INTEGER primary key with AUTOINCREMENT, used for the 记号表 ID and the 编号 of the comment and
// attendance tables.
ColumnDef AutoKey(const QString &name)
{
    return {name, QStringLiteral("INTEGER"), 0, true, true};
}

// The clauses are added in a fixed order: key, then length check, then range check. For example,
// Text("姓名", 20) gives "姓名 TEXT CHECK(length(姓名) <= 20)". Small("期中1") gives "期中1 SMALLINT
// CHECK(期中1 BETWEEN -32768 AND 32767)". AutoKey("ID") gives "ID INTEGER PRIMARY KEY
// AUTOINCREMENT".
QString ColumnSql(const ColumnDef &c)
{
    QString sql = c.name + u' ' + c.type;
    if (c.key)
        sql += c.autoNumber ? QStringLiteral(" PRIMARY KEY AUTOINCREMENT") : QStringLiteral(" PRIMARY KEY");
    if (c.size > 0)
        sql += QStringLiteral(" CHECK(length(%1) <= %2)").arg(c.name).arg(c.size);
    if (c.type == QLatin1String("SMALLINT"))
        sql += QStringLiteral(" CHECK(%1 BETWEEN -32768 AND 32767)").arg(c.name);
    return sql;
}

// The fee and refund ledgers differ only in the names of their amount and date columns. All six
// columns are TEXT of at most 20 characters, the amount included.
QVector<ColumnDef> LedgerColumns(const QString &amount, const QString &date)
{
    return {Text(QStringLiteral("所在班级"), 20),
            Text(QStringLiteral("学号"), 20),
            Text(QStringLiteral("姓名"), 20),
            Text(amount, 20),
            Text(date, 20),
            Text(QStringLiteral("操作员"), 20)};
}

QStringList TableNames(const QVector<TableDef> &tables)
{
    QStringList names;
    for (const TableDef &t : tables)
        names.append(t.name);
    return names;
}

// One CREATE TABLE statement per table, in the list's order.
QStringList CreateStatements(const QVector<TableDef> &tables)
{
    QStringList statements;
    for (const TableDef &t : tables)
        statements.append(CreateTableSql(t.name, t.columns));
    return statements;
}

} // namespace

// Built once by the lambda and kept in a function-local static. The order counts, because
// SchemaDifference compares columns position by position. The list has 23 fixed columns, 20 scores
// and 3 leaving fields, 46 in all.
const QVector<ColumnDef> &ChildColumns()
{
    static const QVector<ColumnDef> columns = [] {
        QVector<ColumnDef> c{
            Key(QStringLiteral("学号")),
            Text(QStringLiteral("姓名"), 20),
            Text(QStringLiteral("性别"), 10),
            Text(QStringLiteral("民族"), 10),
            Text(QStringLiteral("出生日期"), 20),
            Text(QStringLiteral("入学日期"), 20),
            Text(QStringLiteral("所在班级"), 20),
            Text(QStringLiteral("到期日期"), 20),
            Text(QStringLiteral("家庭住址"), 50),
            Text(QStringLiteral("联系电话"), 20),
            Text(QStringLiteral("户籍所在地"), 50),
            Text(QStringLiteral("籍贯"), 50),
            Text(QStringLiteral("家长A"), 10),
            Text(QStringLiteral("家长A姓名"), 10),
            Text(QStringLiteral("家长A单位"), 50),
            Text(QStringLiteral("家长A电话"), 50),
            Text(QStringLiteral("家长B"), 10),
            Text(QStringLiteral("家长B姓名"), 10),
            Text(QStringLiteral("家长B单位"), 50),
            Text(QStringLiteral("家长B电话"), 50),
            Bytes(QStringLiteral("照片")),
            Bytes(QStringLiteral("本学期评语")),
            Bytes(QStringLiteral("综合评语")),
        };
        // The scores are 期中1..期中10 and then 期末1..期末10, all SMALLINT, so each carries the 16-bit
        // range check.
        for (int i = 1; i <= 10; ++i)
            c.append(Small(QStringLiteral("期中%1").arg(i)));
        for (int i = 1; i <= 10; ++i)
            c.append(Small(QStringLiteral("期末%1").arg(i)));
        c.append(Text(QStringLiteral("班内职务"), 20));
        c.append(Text(QStringLiteral("离校时间"), 20));
        c.append(Text(QStringLiteral("离校原因"), 200));
        return c;
    }();
    return columns;
}

const QVector<ColumnDef> &TeacherColumns()
{
    // One layout shared by all three teacher tables: the key 编号, text fields, three BLOBs, then
    // the leaving time and reason.
    static const QVector<ColumnDef> columns{
        Key(QStringLiteral("编号")),
        Text(QStringLiteral("姓名"), 10),
        Text(QStringLiteral("性别"), 4),
        Text(QStringLiteral("民族"), 14),
        Text(QStringLiteral("出生日期"), 20),
        Text(QStringLiteral("学历"), 20),
        Text(QStringLiteral("政治面貌"), 20),
        Text(QStringLiteral("参加工作时间"), 20),
        Text(QStringLiteral("调入本校时间"), 20),
        Text(QStringLiteral("职称"), 20),
        Text(QStringLiteral("职务或岗位"), 20),
        Text(QStringLiteral("身份证号"), 20),
        Text(QStringLiteral("手机号码"), 20),
        Text(QStringLiteral("家庭住址"), 50),
        Text(QStringLiteral("住宅电话"), 20),
        Text(QStringLiteral("籍贯"), 50),
        Text(QStringLiteral("户籍所在地"), 50),
        Bytes(QStringLiteral("照片")),
        Bytes(QStringLiteral("个人简历")),
        Bytes(QStringLiteral("其他资料")),
        Text(QStringLiteral("离校时间"), 20),
        Text(QStringLiteral("离校原因"), 200),
    };
    return columns;
}

const QVector<ColumnDef> &ClassColumns()
{
    static const QVector<ColumnDef> columns = [] {
        // 所在班级 is a TEXT primary key that also keeps its length check of 20, since its brace form
        // sets both size and key.
        QVector<ColumnDef> c{{QStringLiteral("所在班级"), QStringLiteral("TEXT"), 20, true},
                             Text(QStringLiteral("班主任"), 10)};
        // The timetable is five days by eight periods, 40 columns named day then period: day 3
        // period 2 is "星期32". With the key, 班主任, 班级分类 and ten 科目 columns the table has 53 columns.
        for (int day = 1; day <= 5; ++day)
            for (int period = 1; period <= 8; ++period)
                c.append(Text(QStringLiteral("星期%1%2").arg(day).arg(period), 10));
        c.append(Text(QStringLiteral("班级分类"), 20));
        for (int i = 1; i <= 10; ++i)
            c.append(Text(QStringLiteral("科目%1").arg(i), 20));
        return c;
    }();
    return columns;
}

// The table name is inserted into the SQL as it stands, and column parts are joined with ", ".
QString CreateTableSql(const QString &table, const QVector<ColumnDef> &columns)
{
    QStringList parts;
    for (const ColumnDef &c : columns)
        parts.append(ColumnSql(c));
    return QStringLiteral("CREATE TABLE %1 (%2)").arg(table, parts.join(QStringLiteral(", ")));
}

// The first three tables share ChildColumns, so all three keep records of the same layout. Table
// order is also the order of SchoolTables().
QVector<TableDef> SchoolDatabaseTables()
{
    return {
        {QStringLiteral("学籍表"), ChildColumns()},
        {QStringLiteral("毕业表"), ChildColumns()},
        {QStringLiteral("转退表"), ChildColumns()},
        {QStringLiteral("班级表"), ClassColumns()},
        {QStringLiteral("毕业时间表"), {Text(QStringLiteral("毕业时间"), 50)}},
        {QStringLiteral("记号表"), {AutoKey(QStringLiteral("ID")), Integer(QStringLiteral("学号"))}},
        {QStringLiteral("评语表"),
         {AutoKey(QStringLiteral("编号")), Text(QStringLiteral("库别"), 20), Text(QStringLiteral("类别"), 20),
          Text(QStringLiteral("内容"), 120), Bytes(QStringLiteral("范例"))}},
        {QStringLiteral("考勤表"),
         {AutoKey(QStringLiteral("编号")), Integer(QStringLiteral("学号")), Text(QStringLiteral("姓名"), 20),
          Text(QStringLiteral("所在班级"), 20), Text(QStringLiteral("考勤日期"), 20),
          Text(QStringLiteral("应退费用"), 20), Text(QStringLiteral("缺席原因"), 200)}},
        {QStringLiteral("收费表"),
         {Text(QStringLiteral("所在班级"), 20), Integer(QStringLiteral("学费")), Integer(QStringLiteral("管理费")),
          Integer(QStringLiteral("伙食费")), Integer(QStringLiteral("保教费"))}},
        {QStringLiteral("财务表"), LedgerColumns(QStringLiteral("收费金额"), QStringLiteral("收费日期"))},
        {QStringLiteral("退费表"), LedgerColumns(QStringLiteral("退费金额"), QStringLiteral("退费日期"))},
    };
}

// The three teacher tables share TeacherColumns; this 记号表 lives in the teacher database and keys
// on 教员编号.
QVector<TableDef> TeacherDatabaseTables()
{
    return {
        {QStringLiteral("教员表"), TeacherColumns()},
        {QStringLiteral("退休表"), TeacherColumns()},
        {QStringLiteral("调离表"), TeacherColumns()},
        {QStringLiteral("记号表"), {AutoKey(QStringLiteral("ID")), Integer(QStringLiteral("教员编号"))}},
    };
}

QVector<TableDef> AdministratorDatabaseTables()
{
    // 密码 holds a password hash, not the typed password, hence its size.
    return {
        {QStringLiteral("用户表"),
         {Text(QStringLiteral("用户名"), 20), Text(QStringLiteral("密码"), 128), Text(QStringLiteral("权限"), 20)}}};
}

// The names come from the same definitions that create the tables, so the two cannot drift apart.
QStringList SchoolTables()
{
    return TableNames(SchoolDatabaseTables());
}

QStringList TeacherTables()
{
    return TableNames(TeacherDatabaseTables());
}

// The statements run in this order: the tables are created, then 记号表 gets its single row with ID 1
// and 学号 0, then the indexes are added. The insert needs its table to exist first.
QStringList SchoolDatabaseSchema()
{
    return CreateStatements(SchoolDatabaseTables())
        << QStringLiteral("INSERT INTO 记号表 (ID, 学号) VALUES (1, 0)") << SchoolDatabaseIndexes();
}

// With IF NOT EXISTS, the same statements can also run against a database that already has these
// indexes.
QStringList SchoolDatabaseIndexes()
{
    // The lists of one class (roster, names, scores, fee renewal,
    // attendance, fee ledgers) and of one year's graduates read their rows
    // through these instead of the whole table.
    return {
        QStringLiteral("CREATE INDEX IF NOT EXISTS 学籍表_所在班级 ON 学籍表 (所在班级)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS 毕业表_离校时间 ON 毕业表 (离校时间)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS 考勤表_所在班级 ON 考勤表 (所在班级)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS 财务表_所在班级 ON 财务表 (所在班级)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS 退费表_所在班级 ON 退费表 (所在班级)"),
    };
}

// The teacher database gets the same seed row in its own 记号表, with 教员编号 0.
QStringList TeacherDatabaseSchema()
{
    return CreateStatements(TeacherDatabaseTables())
        << QStringLiteral("INSERT INTO 记号表 (ID, 教员编号) VALUES (1, 0)");
}

QStringList AdministratorDatabaseSchema()
{
    return CreateStatements(AdministratorDatabaseTables());
}

// Returns an empty text when the database matches `tables`. Otherwise it returns a description of
// the first difference found: a missing table, differing columns, or an extra table.
QString SchemaDifference(MdbDatabase &db, const QVector<TableDef> &tables)
{
    // SQLite's internal tables are excluded. The underscore is escaped because it is a
    // one-character wildcard in LIKE.
    RecordSet names = db.QueryRecordSet(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name "
                                                       "NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY name"));
    if (!names.IsValid())
        return QStringLiteral("the tables cannot be listed");
    QStringList found;
    for (names.MoveToFirstRecord(); !names.IsPastLastRecord(); names.MoveToNextRecord())
        found.append(names.ReadText(1));
    for (const TableDef &table : tables) {
        // Each expected table is removed from `found`, so whatever is left afterwards is a table
        // the lists do not define.
        if (!found.removeOne(table.name))
            return QStringLiteral("no table %1").arg(table.name);
        // The name is the program's own, never user input.
        RecordSet columns = db.QueryRecordSet(QStringLiteral("PRAGMA table_info(\"%1\")").arg(table.name));
        QStringList have;
        for (columns.MoveToFirstRecord(); !columns.IsPastLastRecord(); columns.MoveToNextRecord())
            have.append(columns.ReadText(QStringLiteral("name")) + u' ' + columns.ReadText(QStringLiteral("type")));
        QStringList expected;
        for (const ColumnDef &c : table.columns)
            expected.append(c.name + u' ' + c.type);
        if (have != expected)
            return QStringLiteral("table %1 has other columns").arg(table.name);
    }
    // The names were read sorted, so the extra table reported is the first one in name order.
    if (!found.isEmpty())
        return QStringLiteral("a table the program does not make: %1").arg(found.first());
    return {};
}
