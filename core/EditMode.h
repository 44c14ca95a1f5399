#pragma once
// Whether an edit window adds new records or modifies stored ones; given
// when the window is made and kept by it.
enum class EditMode { Add, Modify };
