# The one test of a build without GoogleTest: it fails, so that the test
# command does not pass on finding no tests, and says what to install.
message(FATAL_ERROR "GoogleTest was not found when the build was configured, so no test was "
                    "built: install it (Debian: libgtest-dev) and configure again")
