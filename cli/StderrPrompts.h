#pragma once

#include "core/platform/Prompts.h"

// Prompts for a run without a window: the output name is known beforehand, every
// message goes to standard error, and nothing is opened.
class StderrPrompts : public qs::Prompts {
public:
    explicit StderrPrompts(const QString &outputName) : m_outputName(outputName) {}

    QStringList openFiles(const QString &, const QString &, const QString &) override { return {}; }
    QString saveFile(const QString &, const QString &, const QString &, const QString &) override {
        return m_outputName;
    }
    qs::MessageAnswer message(const QString &text, const QString &caption, qs::MessageIcon icon,
                              qs::MessageButtons buttons) override;
    void openExternally(const QString &) override {}

private:
    QString m_outputName;
};
