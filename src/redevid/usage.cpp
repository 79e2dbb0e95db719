/*
 * Builds the help text once, on the first call, from fixed lines, and returns the same string
 * afterwards.
 */
#include "redevid/usage.h"

#include "base/text.h"

namespace redevid {

namespace {
// Every call passes between 2 and 13 blanks to line up the descriptions.
std::string Pad(int blanks) { return std::string(static_cast<size_t>(blanks), ' '); }
}  // namespace

const std::string& UsageText() {
  // The static's initializer runs only once, so the conversions are paid on the first help request
  // alone.
  static const std::string text = [] {
    // The column blanks are spelled out: they are part of the text.
    const std::string lines[] = {
        "Wywołanie programu:",
        "dla portu szeregowego:",
        "REDEVID.EXE [h][,/p<Port>][,/s<V>][,/b<Bity>][,/t<BS>][,/r<N|O|E|S|M>]",
        "[,/f<S|H|R|D>][,/n<T|N|?>]",
        "dla Ethernetu:",
        "WQUORVEL.EXE [h][,/a<TCP/IP>][,/p<Port>][,/n<T|N|?>]",
        "gdzie:",
        "/p<Port>" + Pad(4) + "-TYLKO numer portu szeregowego, domyślnie 1",
        "/s<V>" + Pad(7) + "-prędkość transmisji, domyślnie 9600",
        "/b<B>" + Pad(7) + "-bity transmisji domyślnie 8",
        "/t<BSt>" + Pad(5) + "-bit stopu, domyślnie 1",
        "/r<N|O|E|S|M>-kontrola parzystości Tak/Nie, domyślnie N",
        "/m<TimeOut>" + Pad(2) + "-czas oczekwiania",
        "/f<X|H>-sterowanie przepływem. X-XON/XOFF,",
        Pad(13) + "H-Hardware",
        "/a<TCP-IP>" + Pad(2) + "-adres TCP/IP",
        "/p<Port>" + Pad(4) + "-port komunikacji",
        "/c<ConnectionTimeOut>",
        Pad(12) + "-port komunikacji",
        "h" + Pad(3) + "-niniejsza informacja",
        "/d<Dir>" + Pad(5) + "-folder dla zapisu logów",
        "/n<?>" + Pad(7) + "-drukowanie NIP:",
        Pad(13) + "cokolwiek <>T-bez NIP",
    };
    std::string all;
    for (const auto& line : lines) {
      // A separator goes before every line but the first, so the text has no trailing CR LF.
      if (!all.empty()) all += "\r\n";
      // Each line is converted on its own with base::W1250 before joining.
      all += base::W1250(line);
    }
    return all;
  }();
  return text;
}

}  // namespace redevid
