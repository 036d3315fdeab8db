#pragma once

// X server times: milliseconds on a 32-bit clock that wraps after about
// 49.7 days of the server's uptime. The server compares two times modulo
// 2^32, a time up to half the clock's range ahead of another counting as
// later, so that a time taken just after a wrap is later than one taken
// just before it; the editor compares the times it sends the same way,
// else every request of an editor open across the wrap would carry a time
// the server takes for one long past and drops. 0 is CurrentTime, which
// here means no time known.
struct XServerTime
{
    using Time = unsigned long;

    // Whether time is later than reference on the server's clock.
    static bool isLater (Time time, Time reference);

    // The later of the two; a time known wins over none.
    static Time laterOf (Time a, Time b);

    // milliseconds after time, on the same clock; never 0, which a request
    // would carry as CurrentTime, the newest time of all.
    static Time after (Time time, Time milliseconds);
};
