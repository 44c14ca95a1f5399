#pragma once
// The program's one record of global state.
#include "platform/Database.h"
#include "platform/PrintSettings.h"

#include <QString>
#include <array>
#include <memory>

class QWidget;
class QLabel;

struct ReceiptDigits
{
    quint8 Hundreds = 0;
    quint8 Tens = 0;
    quint8 Units = 0;
};

struct AppState
{
    // The school's name as config.ini gives it.
    QString SchoolName;
    // The logged-in user's rights (see Rights.h).
    QString Rights;
    QString SalaryFile;
    QString ListMode;
    RecordSet CurrentRecordSet;
    bool ListIsSearchResult = false;
    int SortDirection = 0;
    int SortColumn = 0;
    std::unique_ptr<::PrintSettings> PrintSettings;
    int HighlightedRow = 0;
    std::array<std::array<QWidget *, 8>, 5> ScheduleCellFrames{};
    int SchedulePeriod = 0;
    int ScheduleDay = 0;
    std::array<std::array<QLabel *, 8>, 5> ScheduleCellLabels{};
    int FeeTuition = 0;
    int FeeManagement = 0;
    int FeeMeals = 0;
    int FeeCare = 0;
    int FeeTotal = 0;
    QString FeeTotalText;
    QString AbsenceRefundAmount;
    int PhraseCategory = 0;
    QString PhraseCategoryText;
    QString OperatorName;
    QByteArray ZoomPicture;
    std::unique_ptr<std::array<ReceiptDigits, 3000>> ReceiptDigitTable;
    int SplashTicks = 0;
};

// The record; valid between InitializeGlobals and FreeGlobals.
AppState &State();

// Creates the record with its print settings, the two course-cell arrays and
// the zeroed digit table.
void InitializeGlobals();
// Releases the record's members and returns it to its start values.
void FreeGlobals();
