#pragma once

// The window's designed names, written here and nowhere else: the object names its controls carry (tests
// find the controls by them), the procedures its error reports name as the place of a failure, and the
// settings keys. Code speaks of the roles; these texts are what a user, a test or a settings file meets.
namespace ferrowend {

struct DesignedName {
  // The control's objectName(); a control that keeps its state in the settings keeps it under this key.
  const char16_t* objectName = nullptr;
  // The procedure an error report names: a handler of the window, or of the folder enumeration.
  const char* procedure = nullptr;
};

namespace designed {

// The modules that error reports name before the procedure.
inline constexpr char16_t WindowModule[] = u"FerrowendApp2021/08/31.Form1";
inline constexpr char16_t FolderModule[] = u"TavrelTitle2021/08/31.AddFolder";

inline constexpr DesignedName StartUp{nullptr, "Form_Load"};
inline constexpr DesignedName SpreadsheetCheck{nullptr, "SaveResultsAsExcelFileIsExcelInstalled"};
inline constexpr DesignedName FolderListing{nullptr, "GetSubDirectories2016"};

inline constexpr DesignedName AddFiles{u"PushButton1", "PushButton1_Click"};
inline constexpr DesignedName ClearResults{u"PushButton2", "PushButton2_Click"};
inline constexpr DesignedName OpenSelectedFile{u"PushButton3", "PushButton3_Click"};
inline constexpr DesignedName SaveAsText{u"PushButton4", "PushButton4_Click"};
inline constexpr DesignedName Help{u"PushButton5", "PushButton5_Click"};
inline constexpr DesignedName AddFolder{u"PushButton6", "PushButton6_Click"};
inline constexpr DesignedName StartStop{u"PushButton7", "PushButton7_Click"};
inline constexpr DesignedName CopyResults{u"PushButton8", "PushButton8_Click"};
inline constexpr DesignedName ClearFileList{u"PushButton9", "PushButton9_Click"};
inline constexpr DesignedName LoadSamples{u"PushButton10", "PushButton10_Click"};
inline constexpr DesignedName OpenAllFiles{u"PushButton11", "PushButton11_Click"};
inline constexpr DesignedName AddTermSet{u"PushButton12", "PushButton12_Click"};
inline constexpr DesignedName ExportToSpreadsheet{u"PushButton13", "PushButton13_Click"};
inline constexpr DesignedName RemoveTermSet{u"PushButton14", "PushButton14_Click"};
inline constexpr DesignedName ClearTermSets{u"PushButton15", "PushButton15_Click"};
inline constexpr DesignedName LoadTermSets{u"PushButton16", "PushButton16_Click"};

inline constexpr DesignedName FileList{u"ListView1", "ListView1_OLEDragDrop"};  // its drop's procedure
inline constexpr DesignedName ResultsTable{u"ListView2"};
inline constexpr DesignedName SearchOptionsFrame{u"Frame1"};
inline constexpr DesignedName CaseOptionsFrame{u"Frame2"};
inline constexpr DesignedName MatchCase{u"Option1"};
inline constexpr DesignedName IgnoreCase{u"Option2"};
inline constexpr DesignedName SearchForThis{u"Option3"};
inline constexpr DesignedName SearchForMultiple{u"Option4"};
inline constexpr DesignedName TermBox{u"Text1"};
inline constexpr DesignedName TermSetBox{u"Combo1"};
inline constexpr DesignedName ProgressBar{u"ProgressBar1"};

}  // namespace designed
}  // namespace ferrowend
