#pragma once
// 编辑课程安排表: the weekly course schedule of one class as a grid of
// 5 x 8 cells, edited in place through a combo of the class's subjects, with
// the schedule's print and print preview (one class or every class).
#include "children/CourseSchedule.h"
#include "platform/Sheet.h"

#include <QDialog>
#include <QPoint>
#include <array>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class SheetView;

// A shape box: a filled rectangle with a black border of some width.
class ScheduleShapeBox : public QWidget
{
    Q_OBJECT
public:
    explicit ScheduleShapeBox(QWidget *parent = nullptr);
    void SetFill(const QColor &colour);
    QColor Fill() const { return m_fill; }
    void SetBorderWidth(int width);
    int BorderWidth() const { return m_border; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_fill = Qt::white;
    int m_border = 1;
};

class CourseScheduleWindow : public QDialog
{
    Q_OBJECT
public:
    explicit CourseScheduleWindow(QWidget *owner = nullptr);

    // Builds the grid, loads the classes, the subjects, the template and the
    // first class. False when the window must not be shown (no class, or the
    // template could not be loaded); the message has been shown then.
    bool OnCourseScheduleCreated();

    void LoadScheduleSubjects();
    void LoadCourseSchedule();
    void OnCourseScheduleClassSelected();
    // After a change elsewhere: the classes, the subjects, the head teacher
    // and the cells follow the data; the class and the current cell stay
    // while the class exists, and a cell being edited keeps its text.
    void RefreshFromStore();
    void OnCourseScheduleClassListClosed();
    // Arrow keys move the current cell, Enter begins editing it.
    void HandleScheduleKey(int key);
    void OnCourseScheduleCellClicked(QObject *caption);
    void OnCourseScheduleCellDoubleClicked(QObject *caption);
    void BeginScheduleCellEdit();
    void OnCourseScheduleSubjectTextChanged();
    void OnCourseScheduleSubjectSelected();
    void EndScheduleCellEdit();
    void OnCourseScheduleExitClicked();

    // Printing.
    bool PrepareCourseSchedulePrint();
    void OnCourseSchedulePrintClicked();
    void OnCourseSchedulePreviewClicked();

    // True while a cell is being edited (the subject combo is shown).
    bool IsEditingCell() const;
    // The grid's cell of `day` (1 .. 5) and `period` (1 .. 8), and its caption.
    ScheduleShapeBox *CellFrame(int day, int period) const { return m_cellFrames[size_t(day - 1)][size_t(period - 1)]; }
    QLabel *CellCaption(int day, int period) const { return m_cellCaptions[size_t(day - 1)][size_t(period - 1)]; }
    // The current cell: {day, period}.
    QPoint CurrentCell() const { return {m_day, m_period}; }
    const Sheet &ScheduleSheet() const { return m_schedule; }
    const Sheet &PrintSheet() const { return m_print; }

    QFrame *外形框A = nullptr;
    QLabel *选班标签 = nullptr;
    QComboBox *课程表班级组合框 = nullptr;
    QPushButton *打印预览钮 = nullptr;
    QPushButton *打印钮 = nullptr;
    QPushButton *退出钮 = nullptr;
    QWidget *图片框1 = nullptr; // the grid area: title, head teacher, day and period labels, the cells
    QLabel *课程表标题标签 = nullptr;
    QLabel *班主任标签 = nullptr;
    ScheduleShapeBox *初始外形框 = nullptr;
    QLabel *初始标签 = nullptr;
    QComboBox *科目组合框 = nullptr;
    QLineEdit *编辑框1 = nullptr; // the key box: a thin strip that holds the focus while no cell is edited
    QFrame *外形框1 = nullptr;    // help panel under the grid: how to edit with the mouse and the keys
    SheetView *课程表格 = nullptr;
    SheetView *课程打印表格 = nullptr;

protected:
    void closeEvent(QCloseEvent *event) override; // OnCourseScheduleCloseQuery
    void reject() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Refuses while a cell is edited ("请先退出编辑状态！"); true when free.
    bool RefuseWhileEditing();
    void PaintCell(int day, int period, bool current);
    void MoveCurrentCell(int day, int period);
    // The cell whose caption is `caption`: {day, period}, or {0, 0}.
    QPoint FindCell(const QObject *caption) const;
    QString ShownClass() const;
    void ShowSubjects(const QStringList &subjects);
    void ShowScheduleRow(const ClassScheduleRow &row);

    QString m_loadedClass; // the class whose schedule the cells show

    template <typename T>
    using CellTable = std::array<std::array<T *, SchedulePeriods>, ScheduleDays>; // [day - 1][period - 1]
    CellTable<ScheduleShapeBox> m_cellFrames{};
    CellTable<QLabel> m_cellCaptions{};
    int m_day = 1;
    int m_period = 1;
    Sheet m_schedule;              // 课程源
    Sheet m_print;                 // 打印源
    bool m_subjectChanged = false; // the cell edited got another subject
};

// The main window's command "编辑课程表": opens the window modally over `owner`.
void OpenCourseScheduleWindow(QWidget *owner);
// The same over the main window.
void CourseScheduleCommand();
