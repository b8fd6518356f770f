#include "dialogcalls.h"

#include "core/texttrim.h"
#include "dialogs/messagewindow.h"
#include "services/waits.h"

void InfoMessage(const QString &text, const QString &heading, bool centred)
{
    ShowMessageWindow(TrimmedText(text), MessageButton::Close, heading, centred);
    FlushKeyboardMessages();
}

void HelpMessage(const QString &text, bool centred)
{
    ShowMessageWindow(TrimmedText(text), MessageButton::Close, QStringLiteral("Hilfestellung"), centred);
}

bool AskQuestion(const QString &text, bool centred)
{
    const bool answer
        = ShowMessageWindow(text, MessageButton::Yes + MessageButton::No, QStringLiteral("Frage:"), centred);
    FlushKeyboardMessages();
    return answer;
}
