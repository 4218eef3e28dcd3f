# Procedure catalog package.
