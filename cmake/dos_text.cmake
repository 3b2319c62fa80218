# cmake -DFROM=file -DTO=file -P dos_text.cmake: copies a text file with CR LF for its line ends.
file(READ ${FROM} text)
string(REPLACE "\n" "\r\n" text "${text}")
file(WRITE ${TO} "${text}")
