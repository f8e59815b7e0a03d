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
