// Empty bodies of the main window's commands whose own files are still to be written. Whoever
// writes one of those files moves the bodies there and deletes them here, one by one; when the
// last is gone, this file goes too.
//   main_frm_file.cpp     project commands and the File page
//   main_frm_ai.cpp       AI assistant and predecessor column
//   main_frm_print.cpp    print preview command

#include "main_frm.h"

// --- main_frm_file.cpp ----------------------------------------------------------------------------
void TfrmMain::New_ButtonClick() {}
void TfrmMain::Open_ButtonClick() {}
void TfrmMain::Save_ButtonClick() {}
void TfrmMain::SaveAs_ButtonClick() {}
bool TfrmMain::SaveFile(bool) { return false; }
void TfrmMain::SaveTo_XML_ZipFile(const QString&) {}
void TfrmMain::Open_File(const QString&) {}
void TfrmMain::scGPButton1DropDown() {}

// --- main_frm_ai.cpp ------------------------------------------------------------------------------

// --- main_frm_print.cpp ---------------------------------------------------------------------------
void TfrmMain::bnPrintPreview() {}
