#pragma once
// The settings of the salary table shown: its title (kept in config.ini),
// the pay month shown above it and the captions of its seven items.
#include <QDialog>
#include <array>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class SalaryPage;

class SalarySettingsWindow : public QDialog
{
    Q_OBJECT
public:
    explicit SalarySettingsWindow(SalaryPage *page, QWidget *parent = nullptr);

    void OnSalarySettingsCreated();
    void OnSalarySettingsOkClicked();
    void OnSalarySettingsCancelClicked();
    void OnSalarySettingsYearSelected();
    void OnSalarySettingsMonthSelected();

    QLabel *标签1 = nullptr; // heading "设置修改 <table> 的工资项目名称"
    QLineEdit *工资表标题编辑框 = nullptr;
    QComboBox *年份组合框 = nullptr;
    QComboBox *月份组合框 = nullptr;
    std::array<QLineEdit *, 7> 工资项目编辑框{}; // 工资项目编辑框1 .. 工资项目编辑框7
    QPushButton *确定按钮 = nullptr;
    QPushButton *取消按钮 = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    SalaryPage *m_page = nullptr;
};
