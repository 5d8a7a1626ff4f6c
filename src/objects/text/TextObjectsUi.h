// Building blocks shared by the text objects' dialogs: the Ok/Help/Cancel bar, the dialog font, help topics.
#pragma once
#include <QFont>
#include <QStringList>
#include <functional>
#include <initializer_list>

class QComboBox;
class QDialog;
class QGridLayout;
class QPushButton;
class QVBoxLayout;
class QWidget;

namespace TextObjectsUi {

// Arial with a height of 11 pixels, the font of the text objects' dialogs.
QFont DialogFont();

struct ButtonBar {
    QPushButton* ok = nullptr;
    QPushButton* help = nullptr;
    QPushButton* cancel = nullptr;
};

// Adds the bottom bar "Ok", "Help", "Cancel" to the layout. "Ok" accepts and "Cancel" rejects the dialog;
// "Help" opens `helpTopic`. With `okDefault` false no button answers Enter.
ButtonBar AddButtonBar(QDialog& dialog, QVBoxLayout& layout, bool okDefault, int helpTopic);

// A drop-down list of fixed items.
QComboBox* ListCombo(QWidget* parent, const QStringList& items);

// Puts panels on top of one another in one cell of the grid: the cell is as large as the largest of them
// and keeps its size whichever panels are shown, so the dialog does not jump.
void StackPanels(QGridLayout& grid, int row, int column, std::initializer_list<QWidget*> panels, int columnSpan = 1);

// Places a dialog and runs it modally; returns its result. Tests install a runner that answers instead.
int RunDialog(QDialog& dialog);
void SetDialogRunner(std::function<int(QDialog&)> runner);

// Opens a help topic through the handler the application installs (nothing happens without one).
void ShowHelpTopic(int topic);
void SetHelpHandler(std::function<void(int)> handler);

} // namespace TextObjectsUi
