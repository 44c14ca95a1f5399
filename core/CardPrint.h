#pragma once
// The child's and the teacher's card: the two print templates, built in code
// and kept as SheetData bytes, and the routines that fill a loaded template
// from what the view page shows.
#include "platform/Sheet.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <array>

// Saved sheets of the two templates: A4 landscape, margins 20, 15, 20 and
// 20 mm, filling the printable area.
QByteArray ChildCardTemplate();
QByteArray TeacherCardTemplate();

// A detail on a card: the caption that names it and the value beside it.
// The captions are those of the register's edit window, handed down by the
// page that prints.
struct CardField
{
    QString caption;
    QString value;
};

// What the child view page shows of one child (the captions of its units).
struct ChildCardData
{
    QString schoolName;   // 学校名称标签
    QString title;        // 查看页标题标签
    bool atSchool = true; // ListMode is "在校学生"
    QString headTeacher;  // 班主任
    // Rows 3 to 8, left and right detail: 学号, 姓名, 性别, 民族, 出生日期,
    // 入学日期, 所在班级, 到期日期, 家庭住址, 住宅电话, 籍贯, 户籍.
    std::array<CardField, 12> fields;
    // Rows 9 and 10, a parent each: the name under the caption that names
    // the relation (家长1标签, 家长2标签), the work unit and the telephone.
    std::array<std::array<CardField, 3>, 2> parents;
    std::array<QString, 10> subjects, midTerm, final; // 科目标签, 期中标签, 期末标签
    QByteArray photo;                                 // empty: no photo
    QString comment;                                  // 评语与简历: the term comment
    QString leavingNote;                              // 首页底色标签
};

// What the teacher view page shows of one teacher.
struct TeacherCardData
{
    QString schoolName; // 学校名称标签
    QString title;      // 查看教员标题标签
    // Rows 3 to 10, left and right detail: 姓名, 性别, 民族, 出生日期, 学历,
    // 政治面貌, 职称, 职务, 参加工作时间, 调入本校时间, 身份证, 手机号,
    // 家庭住址, 住宅电话, 户籍, 籍贯.
    std::array<CardField, 16> fields;
    QByteArray photo;    // empty: no photo
    QString resume;      // 评语与简历
    QString leavingNote; // 首页底色标签
};

// Fill a loaded template. The captions of the details are set in any case;
// with no child (no number, name and gender) or no teacher (no name and
// gender) only the title is set besides, to the school name and "学籍表" or
// "教员登记表表".
void FillChildCard(Sheet &card, const ChildCardData &data, const QDate &today = QDate::currentDate());
void FillTeacherCard(Sheet &card, const TeacherCardData &data, const QDate &today = QDate::currentDate());

// Fill the loaded template and give it the card's page settings (through
// the program's print-settings record).
void PrepareChildCardPrint(Sheet &card, const ChildCardData &data, const QDate &today = QDate::currentDate());
void PrepareTeacherCardPrint(Sheet &card, const TeacherCardData &data, const QDate &today = QDate::currentDate());
