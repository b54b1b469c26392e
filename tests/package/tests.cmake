# The .deb, built from this tree's binary, unpacked into a temporary root and run from there.
add_test(NAME package/deb
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/package/package_test.sh ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR}
          ${CMAKE_CURRENT_BINARY_DIR}/package-work)
set_tests_properties(package/deb PROPERTIES TIMEOUT 240)
