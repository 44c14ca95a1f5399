#pragma once
// Page 5 of the main window: one teacher's details, photo, resume and other
// information beside the list of the teachers on duty, the retired or the
// transferred teachers.
#include "core/CardPrint.h"
#include "core/DataEvents.h"
#include "staff/TeacherRecords.h"

#include "widgets/NameList.h"

#include <QObject>

class QFrame;
class QLabel;
class QLayout;
class QPlainTextEdit;
class ListView;
class RecordListModel;

class TeacherViewPage : public QObject
{
    Q_OBJECT
public:
    // Builds the page's units into `page`.
    explicit TeacherViewPage(QWidget *page);

    QWidget *Page() const { return m_page; }
    // Sizes the units that follow the main window's width.
    void LayoutForWidth(int windowWidth);

    void LoadTeacherNameList();
    void ShowTeacherDetails();
    void ClearTeacherDetails();

    // After a change elsewhere: the list and the teacher shown follow the
    // data; the teacher stays while listed (a neighbour otherwise). Writes
    // nothing outside the page. The teachers `changes` name are read alone
    // where they can be.
    void RefreshFromStore(const DataChanges &changes);
    void OnMainMenuViewTeachers();
    void OnMainMenuViewRetiredTeachers();
    void OnMainMenuViewTransferredTeachers();
    void OnMainTeacherNameListSelected();
    void OnMainTeacherNameListRightClicked(const QPoint &pos);
    void OnMainTeacherLeavingLinkClicked();

    // Fills the page for `table` (list, statistics, status texts), selects
    // the teacher `number` (row 0 when absent), shows it and brings the page
    // to the front; the roster's double-click.
    void ShowTeacherOfTable(TeacherTable table, std::optional<qint64> number);
    // The teacher chosen in the name list: 编号 and name.
    std::optional<qint64> CurrentNumber() const;
    QString CurrentName() const;
    int NameCount() const;
    // The table whose teachers the list shows.
    TeacherTable ShownTable() const { return m_table.value_or(TeacherTable::OnDuty); }
    // The title for an empty list of the current ListMode.
    void SetTitleForEmptyList();

    QFrame *查看教员外形框 = nullptr;
    QLabel *查看教员标题标签 = nullptr;
    QWidget *查看教员底座 = nullptr;
    QLabel *教员姓名 = nullptr;
    QLabel *教员性别 = nullptr;
    QLabel *教员民族 = nullptr;
    QLabel *教员出生日期 = nullptr;
    QLabel *教员学历 = nullptr;
    QLabel *教员政治面貌 = nullptr;
    QLabel *教员参加工作时间 = nullptr;
    QLabel *教员调入本校时间 = nullptr;
    QLabel *教员职称 = nullptr;
    QLabel *教员职务 = nullptr;
    QLabel *教员身份证 = nullptr;
    QLabel *教员手机号 = nullptr;
    QLabel *教员家庭住址 = nullptr;
    QLabel *教员住宅电话 = nullptr;
    QLabel *教员籍贯 = nullptr;
    QLabel *教员户籍 = nullptr;
    QLabel *教员照片 = nullptr;
    QLabel *教员当前去向 = nullptr;
    QLabel *查看教员统计标签 = nullptr;
    QPlainTextEdit *教员简历与资料编辑框 = nullptr;
    ListView *查看教员列表框 = nullptr;

    // The photo bytes of the teacher shown (for the photo zoom and the card).
    QByteArray PhotoBytes() const { return m_photo; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void ShowMode(TeacherTable table);
    void SetModeTexts();
    QList<QLabel *> ValueLabels() const;

    // The statistics line of the list shown.
    void ShowCounts();

    QWidget *m_page = nullptr;
    // The details beside the photo: the photo is no taller than they are.
    QLayout *m_detailColumn = nullptr;
    RecordListModel *m_names = nullptr;
    std::optional<TeacherTable> m_table; // the table listed; none before the first fill
    GenderCounts m_counts;               // of the rows listed; 0 after a read that failed
    QByteArray m_photo;

    void ShowPhoto(const QByteArray &bytes);
};

// What the page shows of the teacher shown, for the card; the captions are
// the teacher window's.
TeacherCardData ReadTeacherCardData(const TeacherViewPage &page);

// The statistics line of page 5 for the current ListMode and counts.
QString TeacherViewStatistics(const QString &listMode, int rows, int men, int women);
