#pragma once

#include <QString>
#include <QStringList>

// What the window program's command line asks for. Read before any application object
// exists, so --help, --version and a wrong option are answered without a display.
struct StartArguments {
    enum class Action {
        OpenWindow,  // the window, with the files below
        ShowHelp,    // the usage on standard output, status 0
        ShowVersion, // the version on standard output, status 0
        Refuse,      // error and a hint on standard error, status 2
    };
    Action action = Action::OpenWindow;
    QStringList sources; // PDF files for the list, absolute, in the order given
    QString book;        // a saved book (*.quire) to open, absolute; empty for none
    QString error;       // for Refuse: what is wrong, one line
};

// Reads the arguments after the program name. Relative paths are made absolute against
// currentFolder. Qt's own options (-platform NAME, -style=NAME, ...) are skipped here and
// left to the application object.
StartArguments parseStartArguments(const QStringList &args, const QString &currentFolder);

// The text of --help.
QString startUsage();

// Answers an action other than OpenWindow on standard output or standard error and
// returns the exit status.
int answerWithoutWindow(const StartArguments &start);
