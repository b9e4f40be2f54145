#include <QApplication>
#include <QStringList>

#include "archive/form2.h"
#include "module1.h"
#include "shell/dialog_choices.h"
#include "shell/form1.h"
#include "shell/message_box_sink.h"
#include "shell/shell_settings.h"
#include "shell/system_look.h"

// quilmark [ARCHIVE]: the desktop program; with an archive, it opens that archive at start.
int main(int argc, char* argv[]) {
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
