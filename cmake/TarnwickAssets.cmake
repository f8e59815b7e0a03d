# Every file under assets/ that the program carries is compiled in as binary data.
# The names the code uses come from source/controls/EmbeddedAssets.h.
file(GLOB TARNWICK_ASSET_FILES CONFIGURE_DEPENDS
  ${CMAKE_CURRENT_SOURCE_DIR}/assets/*.png
  ${CMAKE_CURRENT_SOURCE_DIR}/assets/*.wav
  ${CMAKE_CURRENT_SOURCE_DIR}/assets/*.ttf)
juce_add_binary_data(TarnwickAssets
  HEADER_NAME BinaryData.h
  NAMESPACE BinaryData
  SOURCES ${TARNWICK_ASSET_FILES})
set_target_properties(TarnwickAssets PROPERTIES POSITION_INDEPENDENT_CODE TRUE)
# JUCE's binary-data step watches only its list of file names, not the files: an asset redrawn
# under the same name would keep its old bytes in an incremental build. A changed asset now
# re-runs the configure step, which rewrites that list and so regenerates the data.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${TARNWICK_ASSET_FILES})
