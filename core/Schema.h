#pragma once
// The tables of the three databases. The three child tables share one column
// list and the three teacher tables another, so that a row copied with
// INSERT INTO x SELECT * FROM y lands column for column.
#include "platform/Database.h"

#include <QString>
#include <QStringList>
#include <QVector>

struct ColumnDef
{
    QString name;
    QString type;     // SQLite declaration: TEXT, INTEGER, SMALLINT, BLOB
    int size = 0;     // characters, for sized text columns
    bool key = false; // primary key
    bool autoNumber = false;
};

// The 46 columns of 学籍表, 毕业表 and 转退表, in their binding order.
const QVector<ColumnDef> &ChildColumns();
// The 22 columns of 教员表, 退休表 and 调离表.
const QVector<ColumnDef> &TeacherColumns();
// The 53 columns of 班级表.
const QVector<ColumnDef> &ClassColumns();

struct TableDef
{
    QString name;
    QVector<ColumnDef> columns;
};

// CREATE TABLE statement for `table` with `columns`.
QString CreateTableSql(const QString &table, const QVector<ColumnDef> &columns);

// The tables of each database, in the order they are made.
QVector<TableDef> SchoolDatabaseTables();
QVector<TableDef> TeacherDatabaseTables();
QVector<TableDef> AdministratorDatabaseTables();

// Empty when the open database `db` holds exactly the tables `tables` (its
// own tables of SQLite aside), each with the columns of its definition in
// their order, names and declared types alike; otherwise the first
// difference found, for the log.
QString SchemaDifference(MdbDatabase &db, const QVector<TableDef> &tables);

// Statements that build each fresh database, seed rows included.
QStringList SchoolDatabaseSchema();
QStringList TeacherDatabaseSchema();
QStringList AdministratorDatabaseSchema();
// The indexes of the school database, each created only when missing: part
// of a fresh file, and added to an older file when it is opened.
QStringList SchoolDatabaseIndexes();

// Names of the tables each database holds.
QStringList SchoolTables();
QStringList TeacherTables();
