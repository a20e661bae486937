"""Run the generator's tests; print one 'N passed, N failed' line; exit 1 on failure."""
import os
import sys
import unittest

suite = unittest.defaultTestLoader.discover(os.path.dirname(os.path.abspath(__file__)))
result = unittest.TextTestRunner(verbosity=1).run(suite)
failed = len(result.failures) + len(result.errors)
passed = result.testsRun - failed - len(result.skipped)
print("datagen: %d passed, %d failed" % (passed, failed))
sys.exit(0 if result.wasSuccessful() else 1)
