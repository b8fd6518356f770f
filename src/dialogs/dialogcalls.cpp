/*
 * Wrappers that show the modal message window with fixed buttons and headings, trimming the text
 * and flushing queued keys where each kind calls for it.
 */
#include "dialogcalls.h"

#include "core/texttrim.h"
#include "dialogs/messagewindow.h"
#include "services/waits.h"

#include <QCoreApplication>

void InfoMessage(const QString &text, const QString &heading, bool centred)
{
    ShowMessageWindow(TrimmedText(text), MessageButton::Close, heading, centred);
    FlushKeyboardMessages();
}

void HelpMessage(const QString &text, bool centred)
{
    ShowMessageWindow(TrimmedText(text), MessageButton::Close,
        QCoreApplication::translate("TForm_Message", "Hilfestellung"), centred);
}

bool AskQuestion(const QString &text, bool centred)
{
    // Unlike the two notices, the question's text is passed on untrimmed.
    const bool answer = ShowMessageWindow(
        text, MessageButton::Yes + MessageButton::No, QCoreApplication::translate("TForm_Message", "Frage:"), centred);
    FlushKeyboardMessages();
    return answer;
}
