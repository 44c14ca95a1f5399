#pragma once
// The score grid: a SheetView that offers the main window's sheet layout
// (display scale and column widths that follow the window) as invokables.
#include "platform/ui/SheetView.h"

class ScoreSheetGrid : public SheetView
{
    Q_OBJECT
public:
    explicit ScoreSheetGrid(QWidget *parent = nullptr) : SheetView(parent) {}

    Q_INVOKABLE void SetDisplayScale(int percent) { SheetView::SetDisplayScale(percent); }
    // Width of column `column` of the sheet shown, in 0.1 mm; nothing without a sheet.
    Q_INVOKABLE void SetColumnWidth(int column, int width)
    {
        if (Sheet *sheet = DataSource())
            sheet->SetSheetColumnWidth(column, width);
    }
};
