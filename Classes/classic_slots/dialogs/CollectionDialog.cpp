/*
 * Supplies the wording shared by the ticket-collection dialogs and turns a length in seconds into
 * words. The texts are fixed strings, apart from the start text, whose two fields startText fills
 * with the count and the result of getTimeStr. Nothing is stored, so the functions can be called
 * in any order.
 */
#include "classic_slots/dialogs/CollectionDialog.h"

#include <string>

namespace {

// " 2 hours", " 1 hour"; nothing for 0.
std::string part(std::int64_t n, const char* one, const char* many) {
    // Gives the number and its unit without a leading blank of its own; that blank comes from
    // getTimeStr.
    if (n <= 0) return "";
    return std::to_string(n) + (n == 1 ? one : many);
}

}  // namespace

std::string CollectionDialog::getTimeStr(std::int64_t seconds) {
    if (seconds <= 0) return "";
    // Each unit is taken from what the larger one leaves: 90060 s is 1 day, then 3660 s over for 1
    // hour, then 60 s for 1 min. Odd seconds are dropped.
    const std::int64_t days = seconds / 86400;
    const std::int64_t hours = seconds % 86400 / 3600;
    const std::int64_t minutes = seconds % 3600 / 60;
    std::string text = part(days, " day", " days");
    if (hours > 0) text += " " + part(hours, " hour", " hours");
    if (minutes > 0) text += " " + part(minutes, " min", " mins");
    return text;
}

std::string CollectionDialog::getStartString() {
    return "Collect %d bonus items within %s \nand receive a Lucky Ticket Pool bonus! \nThe bigger your bet, "
           "the bigger your bonus! \nUse Lucky Tickets to win more rewards and gifts!";
}

std::string CollectionDialog::startText(int max, std::int64_t totalSeconds) {
    // The start text with its two fields filled in; the fields are found, not formatted, so a time
    // text can never act as a format.
    std::string text = getStartString();
    // The start text must keep both fields, with %d before %s, since the second search begins
    // where the first field stood. A missing field would make replace throw. With 50 and 86400 the
    // text begins "Collect 50 bonus items within 1 day".
    const size_t count = text.find("%d");
    text.replace(count, 2, std::to_string(max));
    const size_t time = text.find("%s", count);
    text.replace(time, 2, getTimeStr(totalSeconds));
    return text;
}

std::string CollectionDialog::getIntroString() {
    return "Receive a Lucky Ticket Pool bonus! \nThe bigger your bet, the bigger your bonus! \nUse Lucky "
           "Tickets to win more rewards and gifts!";
}

std::string CollectionDialog::getContinueString() {
    return "Purchase more time to continue collecting \nobjects and Lucky Tickets! Otherwise, you will "
           "\nlose "
           "your accumulated Lucky Tickets.";
}

std::string CollectionDialog::getOverString() {
    return "You did not collect all required objects. \nTry again next time!";
}

std::string CollectionDialog::getFinishString() {
    return "Test your luck at the Jackpot Wheel to win rewards and gifts!";
}
