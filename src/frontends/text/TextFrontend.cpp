#include "frontends/text/TextFrontend.h"

#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>

#include "app/PlayerText.h"
#include "app/TextCommands.h"
#include "frontends/text/Terminal.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Prefs.h"
#include "platform/ui/Widgets.h"
#include "run/EventTextControoler.h"
#include "services/DebugScript.h"
#include "services/ServiceSettings.h"

int RunScript(std::istream& in, std::ostream& out) {
    TextCommands cmd(out);
    // A script never starts a browser: it reads which page the game would open.
    WebAddresses::UseOpener([&out](const std::string& url) {
        out << "open " << url << "\n";
        return true;
    });
    std::string line;
    bool failed = false;
    while (std::getline(in, line)) {
        auto r = cmd.Run(line);
        if (r == TextCommands::Result::Error) failed = true;
        if (r == TextCommands::Result::Quit) break;
    }
    Prefs::Commit();
    return failed ? 1 : 0;
}

int RunInteractive(std::istream& in, std::ostream& out) {
    TextCommands cmd(out);
    cmd.SetVoice(TextCommands::Voice::Player);
    Terminal screen(out);
    out << Terminal::Greeting() << "\n";
    // A terminal never starts a browser (its complaints would land in the transcript): it
    // prints the address for the player to open.
    WebAddresses::UseOpener([&out](const std::string& url) {
        out << PlayerText::Say("Open this address in a browser: ", "このアドレスをブラウザで開いてください: ") << url << "\n";
        return true;
    });
    // Every line the log receives is printed as it comes, so nothing replaced before the
    // prompt returns is lost.
    EventTextControoler::logListener = [&out](const std::string& text) {
        std::string plain = ui::StripMarkup(text);
        while (!plain.empty() && plain.front() == '\n') plain.erase(0, 1);
        if (!plain.empty()) out << plain << "\n";
    };
    cmd.SettleAfterInput();
    std::string line;
    for (;;) {
        // Words, not symbols: a screen reader reads "!!" out.
        if (!Prefs::SaveProblem().empty()) out << PlayerText::Say("Notice: ", "お知らせ: ") << Prefs::SaveProblem() << "\n";
        // Only what changed is printed again, so a story page, a window's figures or a counter
        // are read once per change.
        screen.PrintChanges();
        // While a text input has the focus (the character's name, chosen by its number or
        // name), the next line is its text: numbers are not choices then, and the game's note
        // under the field says so and, after the line, what was taken or why not.
        const bool typing = ui::FocusedInput() != nullptr;
        if (!typing) screen.PrintChoices();
        out << "> " << std::flush;
        if (!std::getline(in, line)) break;
        line = TextCommands::Trim(line);
        if (line.empty() && !typing) continue;
        // A bare number taps the listed choice; anything else is a command or a name.
        // A typed line that is not a command is confirmed as with the return key; an empty one
        // keeps the name.
        std::istringstream firstWord(line);
        std::string word;
        firstWord >> word;
        if (typing && !TextCommands::IsCommand(word) && word != "help") {
            Input::TypeText(line);
            Input::Key("enter");
            cmd.SettleAfterInput();
            continue;
        }
        char* end = nullptr;
        long n = std::strtol(line.c_str(), &end, 10);
        TextCommands::Result r;
        const bool number = end && *end == '\0';
        const bool oneWord = line.find(' ') == std::string::npos;
        if (number) {
            const std::string chosen = screen.TargetOfNumber(n);
            if (chosen.empty()) continue;
            screen.WillTap(chosen);
            r = cmd.Run("tap " + chosen);
        } else if (oneWord && Terminal::IsTargetName(line)) {
            // The game's own names win: "help" is the Help button where there is one.
            screen.WillTap(line);
            r = cmd.Run("tap " + line);
        } else if (line == "?" || line == "commands" || line == "help") {
            out << TextCommands::HelpText(DebugMode::Enabled());
            continue;
        } else if (oneWord && !TextCommands::IsCommand(line)) {
            r = cmd.Run("tap " + line);
        } else {
            if (word == "tap") screen.WillTap(TextCommands::Trim(line.substr(3)));
            r = cmd.Run(line);
        }
        if (r == TextCommands::Result::Quit) break;
        // Let the game answer the tap: run until it waits for the player again.
        cmd.SettleAfterInput();
        if (SceneManager::CurrentName() != "Opning") out << Terminal::Vitals() << "\n";
    }
    EventTextControoler::logListener = nullptr;
    WebAddresses::UseOpener(nullptr);
    Prefs::Commit();
    return 0;
}
