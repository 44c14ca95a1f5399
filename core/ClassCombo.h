#pragma once
class QComboBox;

// Empties `combo` and MainWindow's head-teacher holder 班主任组合框, then fills
// them in parallel from 班级表 in database order (item i of both belongs to
// one class) and selects item 0 of both, with their signals blocked: the
// caller loads the chosen class itself. Returns whether any class exists;
// when the query fails returns false and leaves `combo` as it was.
[[nodiscard]] bool LoadClassCombo(QComboBox *combo);
