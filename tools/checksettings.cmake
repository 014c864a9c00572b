cmake_minimum_required(VERSION 3.25)
# Fails the content build when the settings SETTINGS give no characters for a player's
# name (Settings/GlobalVars/NameFilter missing or empty): nothing could be typed on the
# profile screen. Touches STAMP when they do.
file(READ ${SETTINGS} text)
string(REGEX MATCH "<GlobalVars>.*</GlobalVars>" globals "${text}")
string(REGEX MATCH "<NameFilter>([^<]+)</NameFilter>" filter "${globals}")
if(NOT filter)
  message(FATAL_ERROR "No characters for a player's name: Settings/GlobalVars/NameFilter is "
                      "missing or empty in ${SETTINGS}")
endif()
file(TOUCH ${STAMP})
