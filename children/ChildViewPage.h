#pragma once
// Page 1 of the main window: one child's details, photo, scores and
// comments, beside the list of the children of a class (or the graduates of
// a date, or the leavers), and the view of the children whose paid-up date
// is today.
#include "children/ChildRecords.h"
#include "core/CardPrint.h"
#include "core/DataEvents.h"

#include <QDialog>
#include <QHash>
#include <QObject>
#include <optional>

class QComboBox;
class DateBox;
class QFrame;
class QLabel;
class QLayout;
class QPlainTextEdit;
class ListView;
class RecordListModel;
struct ChildRecord;

class ChildViewPage : public QObject
{
    Q_OBJECT
public:
    // Builds the page's units into `page`.
    explicit ChildViewPage(QWidget *page);

    QWidget *Page() const { return m_page; }
    // Sizes the units that follow the main window's width.
    void LayoutForWidth(int windowWidth);

    void LoadChildNameList();
    void ClearChildDetails();
    void SetGenericSubjectCaptions();
    void LoadClassSubjectCaptions();
    void ShowChildDetails();
    void LoadExpiringChildNames();
    void ShowExpiringChildDetails();

    void OnMainMenuViewChildren();
    void OnMainMenuViewExpiringChildren();
    void OnMainChildClassSelected();
    void OnMainChildNameListSelected();
    void OnMainChildNameListRightClicked(const QPoint &pos);
    void OnMainChildLeavingLinkClicked();

    // Opens the page on the child `number` of class `className` (the
    // roster's double-click); false when there is no class.
    bool ShowChildOfClass(const QString &className, qint64 number);

    // The name list's child chosen: its number and name.
    std::optional<qint64> CurrentNumber() const;
    QString CurrentName() const;
    int NameCount() const;
    // The table whose children the name list shows.
    ChildTable ShownTable() const { return m_query ? m_query->table : ChildTable::AtSchool; }
    // Chooses the first child of the name list, or the child `number`
    // (false when the list has no such child), without running the list's
    // handler.
    void SelectFirstName();
    bool SelectChild(qint64 number);
    // Empties the name list (a history view with no dates).
    void ClearNameList();

    QFrame *查看页外形框 = nullptr;
    QLabel *查看页标题标签 = nullptr;
    QWidget *查看页底座 = nullptr;
    QLabel *学生学号 = nullptr;
    QLabel *学生姓名 = nullptr;
    QLabel *学生性别 = nullptr;
    QLabel *学生民族 = nullptr;
    QLabel *学生出生日期 = nullptr;
    QLabel *学生入学日期 = nullptr;
    QLabel *学生所在班级 = nullptr;
    QLabel *学生班内职务 = nullptr; // shows 到期日期
    QLabel *学生家庭住址 = nullptr;
    QLabel *学生住宅电话 = nullptr;
    QLabel *学生籍贯 = nullptr;
    QLabel *学生户籍 = nullptr;
    QLabel *家长1标签 = nullptr;
    QLabel *父亲姓名 = nullptr;
    QLabel *父亲单位 = nullptr;
    QLabel *父亲电话 = nullptr;
    QLabel *家长2标签 = nullptr;
    QLabel *母亲姓名 = nullptr;
    QLabel *母亲单位 = nullptr;
    QLabel *母亲电话 = nullptr;
    QLabel *学生照片框 = nullptr;
    QLabel *班主任标签 = nullptr;
    QLabel *班主任 = nullptr;
    DateBox *到期日期框 = nullptr;
    QLabel *科目标签[11] = {}; // 科目标签0 "考试科目", then the ten subject names
    QLabel *期中标签[11] = {}; // 期中标签0 "期中成绩", then the mid-term scores of subjects 1 .. 10
    QLabel *期末标签[11] = {}; // 期末标签0 "期末成绩", then the final scores of subjects 1 .. 10
    QLabel *评语标签 = nullptr;
    QLabel *变动标签 = nullptr;
    QComboBox *查看班级名组合框 = nullptr;
    QLabel *查看学生统计标签 = nullptr;
    QPlainTextEdit *综合评价编辑框 = nullptr;
    ListView *查看学生列表框 = nullptr;

    // The photo bytes of the child shown (for the photo zoom and the card).
    QByteArray PhotoBytes() const { return m_photo; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The first steps of both views: class combo shown or hidden, right 1,
    // classes, subject names; false when the view cannot open.
    bool StartClassView(bool showClassCombo);
    void BringPageToFront();
    // What the name list shows: the children of a table in a class or of a
    // graduation date, or the children at school whose fees run out on
    // `day`. The page keeps it, so that a change notice reads the same list
    // again whatever the program-wide list mode or the class combo say.
    struct NameQuery
    {
        ChildTable table = ChildTable::AtSchool;
        QString classOrDate;
        bool expiring = false;
        QDate day;
    };
    ListRows ReadNames(const NameQuery &query) const;
    // Shows the names of `query` afresh, as its user asked for them.
    void ShowNames(const NameQuery &query);
    void ShowNameCounts();
    void ShowPhoto();
    void SetTitleForEmptyList();
    void SetStatusText(int part, const QString &text);
    // Fills the class combo and keeps the head teacher of each class.
    // Fills the class combo; false when there is no class to show: a failed
    // read is said, an empty school gets `noClassMessage` and the settings.
    bool LoadClasses(const QString &noClassMessage);
    // Another window changed the classes: the head teachers are read again.
    void OnClassesChanged();
    // A change notice: the classes, the subject names, the list and the
    // child shown follow the data; the class and the child shown stay while
    // they exist (a neighbour otherwise). A page not shown writes nothing
    // outside itself.
    void RefreshFromStore(const DataChanges &changes);

    QWidget *m_page = nullptr;
    // The details beside the photo: the photo is no taller than they are.
    QLayout *m_detailColumn = nullptr;
    RecordListModel *m_names = nullptr;
    std::optional<NameQuery> m_query; // none before the first fill
    QByteArray m_photo;
    QHash<QString, QString> m_headTeachers; // class name -> head teacher
};

// What the page shows, for the child card.
ChildCardData ReadChildCardData(const ChildViewPage &page);
