// The Assembly pane: the mixed source and assembly listing and the
// assembly-only listing of the open project, one of them shown at a time.
// It shows the program counter's row and toggles breakpoints at a row.
#pragma once

#include "dock_pane.h"

#include <wx/colour.h>

#include <cstdint>
#include <functional>
#include <memory>

class CHTMLListCtrl;
class wxImageList;
struct CListingModel;

// The fill of an instruction row whose code on the target differs from the
// project's image (a Flash pane write), and of such a row when selected.
extern const wxColour kDifferingCodeColour;
extern const wxColour kDifferingCodeSelectedColour;

class CAssembleView : public CDockPane {
public:
    CAssembleView(wxWindow* parent, int id, const wxString& caption);
    ~CAssembleView() override;

    CHTMLListCtrl* SourceList() const { return m_srcList; }
    CHTMLListCtrl* AsmList() const { return m_asmList; }
    // The list the view-mode flag selects.
    CHTMLListCtrl* ShownList() const;

    // Fills both lists from the listings of the open project.
    void Fill(const CListingModel& model);
    // Empties both lists.
    void ClearAssemblyView();
    // Shows the list the view-mode flag selects and hides the other.
    void ShowSelectedList();

    // Without `mark`, the row of `pc` becomes the shown list's selection (an
    // address without a row changes nothing). With `mark`, `pc` is where the
    // target is: its instruction row becomes each list's program-counter row
    // and the shown list's selection; a PC without an instruction row (outside
    // the image, inside an instruction, on data) leaves no row marked or
    // selected.
    void ShowPcInAssembly(uint16_t pc, int mark);
    // Switches lists; the row of the editor's caret line is selected.
    void OnToggleView();
    // Toggles the breakpoint at the shown list's selected row.
    void OnToggleBreakPoint();
    // Whether `row` of one of the two lists is an instruction row whose code
    // on the target differs from the image; such rows are filled with
    // kDifferingCodeColour.
    bool RowDiffersFromImage(const CHTMLListCtrl* list, int row) const;

    // How the pane reaches the source windows: the project file of the
    // window in front ("CAN'T SEARCH" when none), and the toggle of a row's
    // breakpoint in the window showing `file` (opening it when needed).
    std::function<std::string()> activeProjectFile;
    std::function<void(const std::string& file, int line, uint32_t address)> toggleInSource;

private:
    void SelectRow(CHTMLListCtrl* list, int row);

    CHTMLListCtrl* m_srcList = nullptr;
    CHTMLListCtrl* m_asmList = nullptr;
    std::unique_ptr<wxImageList> m_markers;
};

// The assembly pane of the main frame; null while none exists.
extern CAssembleView* g_pAssembleView;
// The caret line of the source window in front (line number - 1), noted
// when the user clicks or types in it.
extern int g_nEditorLine;

// The caret line of `file`'s window moved: its row is selected in the shown
// list; a line without a row (no code of its own nor below it, beyond the
// file as loaded, a file without listing) leaves no row selected, so that
// nothing acts on a row of another line.
void SyncAssemblyToCaret(const std::string& file, int caretLine);
// The same, only when the caret is on another line than the one the shown
// list last followed: a selection made since (the PC's row after a stop, a
// row the user clicked) stays while the caret stays on its line.
void FollowCaretInAssembly(const std::string& file, int caretLine);
// The caret of `file`'s window is on `caretLine` and the shown list's
// selection is already what it should be there (the PC's row).
void NoteCaretFollowed(const std::string& file, int caretLine);
// The shown list's row of `caretLine` of `file`: the line's first
// instruction, or for a line without code that of the code below it; -1
// when there is none.
int AssemblyRowOfLine(const std::string& file, int caretLine);
