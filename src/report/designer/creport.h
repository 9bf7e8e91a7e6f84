#pragma once
// The template designer: one page control that edits a template, its tool
// bars, menus and right-button menu, the small dialogs of its commands, the
// file commands with the recent-file list, the saved flag and the close
// question, and zoom. Every change of the table is one undo step
// (Ctrl+Z / Ctrl+Y).

#include "report/designer/DesignerSettings.h"
#include "report/preview/ReportPreviewState.h"

#include <QDialog>
#include <functional>

class QMenu;
class QUndoStack;
class TBorderForm;
class TCellFormatBar;
class TColorForm;
class TDiagonalForm;
class TMarginkForm;
class TReportCell;
class TReportControlWidget;
class TVSplitForm;
class TfrmNewTable;
class TfrmVarFieldList;

// The template named on the program's command line: the first argument that
// is not an option (nor the folder after --home); empty without one. The
// designer opens it at start when it is a file.
QString CommandLineTemplate(const QStringList &arguments);

class TCreportForm : public QDialog {
    Q_OBJECT
public:
    explicit TCreportForm(QWidget *parent = nullptr, const QString &settingsPath = TDesignerSettings::DefaultPath());
    ~TCreportForm() override;

    // Loads a template; it becomes the current file, the caption and the
    // newest recent file. A file that cannot be read is reported; false then.
    bool OpenTemplate(const QString &path);
    // Saves to the current file, or asks for one. False when nothing was saved.
    bool Save();
    bool SaveAs(const QString &path);
    // Asks "确实要关闭文件吗？" and empties the page.
    void CloseFile();

    QString CurrentFile() const { return m_file; }
    bool IsSaved() const { return m_saved; }
    int Zoom() const { return m_zoom.Zoom(); }
    TReportControlWidget *Page() const { return m_page; }
    QUndoStack *UndoStack() const { return m_undo; }
    TCellFormatBar *FormatBar() const { return m_format; }
    TfrmVarFieldList *Picker() const { return m_picker; }
    QMenu *RecentMenu() const { return m_recent; }
    QMenu *PageMenu() const { return m_popup; }

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void reject() override;

private:
    // CreportMenus.cpp: menus (the right-button menu too) and the first tool bar.
    void buildMenus(class QMenuBar *bar);
    void buildToolBar(class QToolBar *bar);
    void fillRecentMenu();
    // CreportCommands.cpp: the table commands.
    void newTable();
    void tableEdit(const QString &name, const std::function<bool()> &edit);
    void splitBlock();
    void splitIntoPieces();
    void borders();
    void diagonals();
    void font();
    void colors();
    void insertReference(bool fields);
    void fontFromBar();
    void alignFromBar();
    void formatFromBar(const QString &format);
    void functionFromBar(const QString &function);
    void setPicture();
    void clearPicture();
    void readOnly(bool on);
    void qrCode(bool on);
    void pageSettings();
    void print();
    void applyBarFont();
    TReportCell *currentCell() const;
    bool currentCellSelected() const;
    bool needCell(const QString &message);

    void openFile();
    bool askToSave();
    void saveAs();
    void setFile(const QString &path);
    void applyZoom(int percent);
    void bestFit();

    TDesignerSettings m_settings;
    QString m_file;
    bool m_saved = true;
    TPreviewState m_zoom;
    QUndoStack *m_undo;
    TReportControlWidget *m_page;
    TCellFormatBar *m_format;
    QMenu *m_recent = nullptr;
    QMenu *m_popup = nullptr;
    class QAction *m_readOnly = nullptr;
    class QAction *m_qrCode = nullptr;

    TfrmNewTable *m_newTable;
    TBorderForm *m_border;
    TDiagonalForm *m_diagonal;
    TColorForm *m_color;
    TVSplitForm *m_vsplit;
    TMarginkForm *m_margin;
    TfrmVarFieldList *m_picker;
};
