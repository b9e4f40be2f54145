#include <QApplication>
#include <QStringList>

#include "archive/form2.h"
#include "module1.h"
#include "shell/dialog_choices.h"
#include "shell/form1.h"
#include "shell/message_box_sink.h"
#include "shell/shell_settings.h"
#include "shell/system_look.h"
#include "tools/interrupt_cleanup.h"

// quilmark [ARCHIVE]: the desktop program; with an archive, it opens that archive at start.
int main(int argc, char* argv[]) {
    // A kill while an archive is built takes no half-written temporary file along.
    quilmark::CleanUpOnInterrupt("quilmark: ");
    QApplication application(argc, argv);
    QApplication::setApplicationName("Quilmark");
    QApplication::setFont(quilmark::gui::WindowFont());

    quilmark::Module1 module1;
    quilmark::gui::MessageBoxSink messages;
    quilmark::gui::DialogChoices choices;
    quilmark::gui::Form1 form1(module1, messages, choices, quilmark::gui::ShellSettings::FromSystem());
    form1.show();

    const QStringList arguments = QApplication::arguments();
    if (arguments.size() > 1) form1.form2().OpenFromCommandLine(arguments.at(1).toStdString());
    return QApplication::exec();
}
